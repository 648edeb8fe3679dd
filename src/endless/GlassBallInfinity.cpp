#include "endless/GlassBallInfinity.h"

#include "core/GameScene.h"
#include "platform/Log.h"

void GlassBallInfinity::Awake() {
    instance = this;
    gamePoint = 0;
    GameScene::isInLevelMode = false;
}

void GlassBallInfinity::OnDestroy() {
    if (instance == this) instance = nullptr;
}

eng::Routine GlassBallInfinity::fallRevive() {
    eng::Log::Info("[GlassBallInfinity] fallRevive (endless mode not built yet)");
    co_return;
}
