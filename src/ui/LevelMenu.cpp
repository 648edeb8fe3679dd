#include "ui/LevelMenu.h"

#include "platform/Log.h"

#include <map>
#include <string>

namespace {
std::map<std::string, LevelMenu::SceneryRoutine>& SceneryRoutines() {
    static std::map<std::string, LevelMenu::SceneryRoutine> routines;
    return routines;
}
} // namespace

void LevelMenu::RegisterSceneryRoutine(const std::string& name, SceneryRoutine make) {
    SceneryRoutines()[name] = std::move(make);
}

bool LevelMenu::StartSceneryRoutine(const std::string& name) {
    auto it = SceneryRoutines().find(name);
    if (it == SceneryRoutines().end()) {
        eng::Log::Info("[LevelMenu] no scenery routine " + name);
        return false;
    }
    StartRoutine(name, it->second(*this));
    return true;
}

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
