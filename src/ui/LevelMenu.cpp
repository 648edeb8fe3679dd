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

std::vector<eng::Handle<eng::GameObject>>& LevelMenu::MapAll(int m) {
    static std::vector<eng::Handle<eng::GameObject>> none;
    std::vector<eng::Handle<eng::GameObject>>* all[] = {&Map1_All, &Map2_All, &Map3_All, &Map4_All, &Map5_All,
                                                        &Map6_All, &Map7_All, &Map8_All, &Map9_All};
    if (m < 0 || m >= 9) {
        none.clear();
        return none;
    }
    return *all[m];
}

std::vector<LevelMenu::MapObjOriginData>& LevelMenu::MapDataList(int m) {
    static std::vector<MapObjOriginData> none;
    std::vector<MapObjOriginData>* lists[] = {&MapDataList1, &MapDataList2, &MapDataList3, &MapDataList4, &MapDataList5,
                                              &MapDataList6, &MapDataList7, &MapDataList8, &MapDataList9};
    if (m < 0 || m >= 9) {
        none.clear();
        return none;
    }
    return *lists[m];
}

eng::GameObject* LevelMenu::Scenery(int m, std::string_view name) const {
    if (m < 0 || m >= 9) return nullptr;
    eng::GameObject* root = SceneryRoot[static_cast<size_t>(m)].Get();
    if (!root) return nullptr;
    if (root->name == name) return root;
    return root->FindDeep(name);
}

std::vector<eng::GameObject*> LevelMenu::SceneryList(int m, std::string_view name) const {
    std::vector<eng::GameObject*> out;
    if (eng::GameObject* list = Scenery(m, name))
        for (eng::GameObject* c : list->Children()) out.push_back(c);
    return out;
}
