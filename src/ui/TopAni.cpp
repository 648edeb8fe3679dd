#include "ui/TopAni.h"

#include "core/GameScene.h"
#include "platform/Log.h"

void TopAni::StartAni() {
    ++GameScene::straightWinNumber;
    eng::Log::Info("[TopAni] StartAni (win animations not built yet)");
}
