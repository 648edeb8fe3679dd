#include "play/PlayComponents.h"

#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayerCup.h"

void RegisterPlayComponents(eng::ComponentRegistry& registry) {
    registry.Register<CreateLevel>("CreateLevel");
    registry.Register<GlassBall>("GlassBall");
    registry.Register<PlayerCup>("PlayerCup");
    registry.Register<FloorData>("FloorData");
}
