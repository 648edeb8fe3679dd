#include "endless/EndlessComponents.h"

#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"

void RegisterEndlessComponents(eng::ComponentRegistry& registry) {
    registry.Register<CreateLevelInfinity>("CreateLevelInfinity");
    registry.Register<GlassBallInfinity>("GlassBallInfinity", [](GlassBallInfinity& c, eng::FieldReader& f) {
        f.Ref("LightImage", c.LightImage);
    });
}
