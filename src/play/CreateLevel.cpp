#include "play/CreateLevel.h"

#include "platform/Log.h"

void CreateLevel::Awake() { instance = this; }
void CreateLevel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CreateLevel::noReviveButton() { eng::Log::Info("[CreateLevel] noReviveButton (level flow not built yet)"); }

eng::Routine CreateLevel::BackToMenu() {
    eng::Log::Info("[CreateLevel] BackToMenu (level flow not built yet)");
    co_return;
}
