#include "core/GameBoot.h"

#include "levels/Tuner.h"
#include "platform/scene/ComponentRegistry.h"

eng::GameHooks MakeGameHooks() {
    eng::GameHooks h;
    h.firstScene = "Game";
    h.registerComponents = [](eng::ComponentRegistry&) {};
    h.dumpTables = [] {
        Tuner::BuildLevelTable();
        return Tuner::DumpTables();
    };
    return h;
}
