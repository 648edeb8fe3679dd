#include "core/GameBoot.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TechnologiesComponents.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "core/CoreComponents.h"
#include "levels/Tuner.h"
#include "play/PlayComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

eng::GameHooks MakeGameHooks() {
    eng::GameHooks h;
    h.firstScene = "Splash";
    eng::SceneManager::SetBuildList({"Splash", "Game"});
    h.registerComponents = [](eng::ComponentRegistry& r) {
        RegisterTechnologiesComponents(r);
        RegisterCoreComponents(r);
        RegisterPlayComponents(r);
    };
    h.beforeSceneLoad = [] { TzDatastore::UsePrefs(&eng::Application::Current()->prefs()); };
    h.onPause = [](bool paused) { TechMgr::NotifyApplicationPause(paused); };
    h.dumpState = [](nlohmann::json& dump) {
        if (TzDatastore* store = TechMgr::Datastore()) {
            nlohmann::json records = store->DumpRecords();
            for (auto& [k, v] : records.items()) dump[k] = v;
        }
    };
    // Layouts name colours by palette entry: "palette:MAP:INDEX".
    eng::FieldReader::SetPaletteResolver([](int map, int index) -> std::optional<eng::Color> {
        if (map < 0 || map >= Tuner::MapCount || index < 0 || index >= Tuner::PaletteSize) return std::nullopt;
        return Tuner::UIColors[static_cast<size_t>(map)][static_cast<size_t>(index)];
    });
    h.dumpTables = [] {
        Tuner::BuildLevelTable();
        return Tuner::DumpTables();
    };
    return h;
}
