#pragma once
// The booted game on the map, with a stored panel permission, and the way a
// player reaches the debug panel: the collection open, two fingers held at
// the screen's right edge (3 s for the knob, 3 s more for the panel).
#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

class BackdoorInGame : public ::testing::Test {
protected:
    /// Boots with `gameDb` (JSON, empty: none) and the panel's permission stored.
    void Boot(const std::string& gameDb = {}) {
        eng::Prefs prefs(eng::PrefsDef{.file = m_dir / eng::Prefs::FileName});
        if (!gameDb.empty()) prefs.SetString("GameDb", gameDb);
        prefs.SetString("TzBackdoorDb", R"({"AppDbSchemaVersion": 1, "dbSchemaVersion": 1, "backdoorAllowed": true})");
        ASSERT_TRUE(prefs.Save());
        game = std::make_unique<eng::test::GameHarness>(m_dir.Path());
        game->Frames(60);
        game->Tap({0, 0});
        game->Seconds(1.5f);
        ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Map");
    }
    /// Taps the object where a player would; fails when something covers it.
    void TapOn(const std::string& path) {
        eng::GameObject* o = game->world().Find(path);
        ASSERT_NE(o, nullptr) << path;
        TapOn(*o);
    }
    void TapOn(const eng::GameObject& o) {
        eng::Vec2 at;
        std::string why;
        ASSERT_TRUE(eng::EventSystem::Current()->AimAt(o, at, why)) << o.Path() << ": " << why;
        game->Tap(at);
        game->Frames(10);
    }
    /// Two fingers held at the right edge for `seconds`, then lifted.
    void Hold(float seconds) {
        game->app().ScriptTouch(0, eng::ScriptHost::Touch::Down, {450, 300});
        game->app().ScriptTouch(1, eng::ScriptHost::Touch::Down, {450, -300});
        game->Seconds(seconds);
        game->app().ScriptTouch(0, eng::ScriptHost::Touch::Up, {450, 300});
        game->app().ScriptTouch(1, eng::ScriptHost::Touch::Up, {450, -300});
        game->Frames(2);
    }
    void OpenCollection() {
        TapOn("/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/CollectionButton");
        game->Seconds(1);
        ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Collection");
    }
    void ShowKnob() {
        Hold(3.2f);
        ASSERT_TRUE(TechMgr::Backdoor()->IsKnobShown());
    }
    void OpenPanel() {
        Hold(3.2f);
        game->Frames(5);
        ASSERT_TRUE(TechMgr::Backdoor()->IsPanelShown());
    }
    /// What takes the press in a row: a title itself, a button row its button.
    eng::GameObject* Row(const std::string& label) {
        TzBackdoor* b = TechMgr::Backdoor();
        if (!b->prefabCtrl) return nullptr;
        for (const auto& r : b->prefabCtrl->Rows())
            if (r.label == label && r.object) {
                eng::GameObject* button = r.object->Find("Button");
                return button ? button : r.object.Get();
            }
        return nullptr;
    }
    void TapRow(const std::string& label) {
        eng::GameObject* row = Row(label);
        ASSERT_NE(row, nullptr) << label;
        TapOn(*row);
    }
    nlohmann::json Object(const std::string& path) { return game->Value("objects")[path]; }

    eng::test::TempDir m_dir;
    std::unique_ptr<eng::test::GameHarness> game;
};

} // namespace testsupport
