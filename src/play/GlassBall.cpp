#include "play/GlassBall.h"

#include "core/GameScene.h"
#include "platform/Time.h"

void GlassBall::Awake() {
    instance = this;
    startTime = static_cast<float>(eng::Time::time());
    GameScene::isInLevelMode = true;
}

void GlassBall::OnDestroy() {
    if (instance == this) instance = nullptr;
}
