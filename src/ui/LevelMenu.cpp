#include "ui/LevelMenu.h"

#include "platform/Log.h"

#include <string>

void LevelMenu::Awake() { instance = this; }
void LevelMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelMenu::StopMapAni(int mapID) {
    eng::Log::Info("[LevelMenu] StopMapAni " + std::to_string(mapID) + " (map screen not built yet)");
}
void LevelMenu::restartAni(int mapId) {
    eng::Log::Info("[LevelMenu] restartAni " + std::to_string(mapId) + " (map screen not built yet)");
}
void LevelMenu::UnlockLevel(eng::GameObject* levelButton) {
    eng::Log::Info("[LevelMenu] UnlockLevel " + (levelButton ? levelButton->name : std::string("none")) +
                   " (map screen not built yet)");
}
