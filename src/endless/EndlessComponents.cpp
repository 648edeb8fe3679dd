#include "endless/EndlessComponents.h"

#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "platform/fx/ParticleSystem.h"

void RegisterEndlessComponents(eng::ComponentRegistry& registry) {
    registry.Register<CreateLevelInfinity>("CreateLevelInfinity");
    registry.Register<GlassBallInfinity>("GlassBallInfinity", [](GlassBallInfinity& c, eng::FieldReader& f) {
        f.Ref("LightImage", c.LightImage);
    });
    registry.Register<Rocket>("Rocket", [](Rocket& c, eng::FieldReader& f) {
        f.Ref("Fire0", c.Fire[0]);
        f.Ref("Fire1", c.Fire[1]);
        f.Ref("Bubble", c.Bubble);
        f.Ref("Smoke", c.Smoke);
        f.Ref("EffectBar", c.EffectBar);
    });
    registry.Register<Spring>("Spring", [](Spring& c, eng::FieldReader& f) {
        f.Ref("BalloonImage0", c.BalloonImage[0]);
        f.Ref("BalloonImage1", c.BalloonImage[1]);
        f.Ref("Bubble", c.Bubble);
        f.Ref("EffectBar", c.EffectBar);
    });
}
