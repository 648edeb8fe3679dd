#include "core/CoreComponents.h"

#include "core/GameMgr.h"
#include "core/TzRoot.h"

void RegisterCoreComponents(eng::ComponentRegistry& registry) {
    registry.Register<TzRoot>("TzRoot");
    registry.Register<GameMgr>("GameMgr");
}
