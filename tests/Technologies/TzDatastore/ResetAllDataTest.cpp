// "Reset all Data" pressed on the debug panel in the booted game, the panel
// reached as a player does: the collection open, two fingers held at the
// right edge. Afterwards the screens show the fresh records.
#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

const std::string kMaps = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/";

class ResetAllData : public ::testing::Test {
protected:
    void SetUp() override {
        // A player on map 3 with a cocktail won and not yet looked at, who
        // once passed the panel's password.
        eng::Prefs prefs(eng::PrefsDef{.file = m_dir / eng::Prefs::FileName});
        prefs.SetString("GameDb", R"({"UnlockedLevel": 14, "GameLevel": 14, "targetMapID": 2, "preGame": false,
                                      "LiqueurOpen": [2, 1, 0, 0, 0, 0, 0, 0, 0]})");
        prefs.SetString("TzBackdoorDb", R"({"AppDbSchemaVersion": 1, "dbSchemaVersion": 1, "backdoorAllowed": true})");
        ASSERT_TRUE(prefs.Save());
        game = std::make_unique<eng::test::GameHarness>(m_dir.Path());
        game->Frames(60);
        game->Tap({0, 0});
        game->Seconds(1.5f);
    }
    /// Taps the object at `path` where a player would; fails when something covers it.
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
    /// What takes the press in a row: a title itself, a button row its button.
    eng::GameObject* Row(const std::string& label) {
        TzBackdoor* b = TechMgr::Backdoor();
        for (const auto& r : b->prefabCtrl->Rows())
            if (r.label == label && r.object) {
                eng::GameObject* button = r.object->Find("Button");
                return button ? button : r.object.Get();
            }
        return nullptr;
    }
    nlohmann::json Object(const std::string& path) { return game->Value("objects")[path]; }

    eng::test::TempDir m_dir;
    std::unique_ptr<eng::test::GameHarness> game;
};

TEST_F(ResetAllData, ThePanelsButtonLeavesTheScreensShowingTheFreshRecords) {
    ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Map");
    ASSERT_EQ(game->Value("records.GameDb.targetMapID"), 2);
    EXPECT_EQ(Object(kMaps + "Map2/ButtonGroup/Level4")["interactable"], true) << "level 15";

    TapOn("/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/CollectionButton");
    game->Seconds(1);
    ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Collection");
    Hold(3.2f);
    ASSERT_TRUE(TechMgr::Backdoor()->IsKnobShown());
    Hold(3.2f);
    game->Frames(5);
    ASSERT_TRUE(TechMgr::Backdoor()->IsPanelShown());

    ASSERT_NE(Row("[ TzDatastore ]"), nullptr);
    TapOn(*Row("[ TzDatastore ]"));
    ASSERT_NE(Row("Reset all Data"), nullptr);
    TapOn(*Row("Reset all Data"));
    game->Seconds(1);
    TapOn("/~TechMgr/~TzBackdoor/TzBackdoorPanel/View/Card/Header/Close");
    game->Seconds(1);

    EXPECT_EQ(game->Value("records.GameDb.UnlockedLevel"), 0);
    EXPECT_EQ(game->Value("records.GameDb.targetMapID"), 0);
    EXPECT_EQ(game->Value("records.GameDb.preGame"), false) << "a fresh run's statistics are started";
    // The collection shows no cocktail and its badge has gone.
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(game->Value("records.GameDb.LiqueurOpen")[t], 0);
    }
    auto objects = game->Value("objects");
    for (auto& [path, o] : objects.items()) {
        if (path.find("RedDot") != std::string::npos) ADD_FAILURE() << "badge still shown: " << path;
        if (path.find("/LiqueurImage") != std::string::npos) ADD_FAILURE() << "cocktail still shown: " << path;
    }

    game->app().ScriptBack();
    game->Seconds(1.5f);
    ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Map");
    // The first map is the one on screen, with only its first level open.
    EXPECT_NEAR(Object(kMaps + "Map0")["pos"][0].get<double>(), 0, 1e-3);
    EXPECT_EQ(Object(kMaps + "Map0/ButtonGroup/Level0")["interactable"], true);
    EXPECT_EQ(Object(kMaps + "Map0/ButtonGroup/Level1")["interactable"], false);
    EXPECT_TRUE(Object(kMaps + "Map2").is_null()) << "the old map has gone";
    TapOn(kMaps + "Map0/ButtonGroup/Level0");
    game->Seconds(2);
    EXPECT_EQ(game->Value("GameScene.SceneStatus"), "Game");
    EXPECT_EQ(game->Value("records.GameDb.GameLevel"), 0);
}

} // namespace
