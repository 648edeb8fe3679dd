// "Reset all Data" pressed on the debug panel in the booted game, the panel
// reached as a player does: the collection open, two fingers held at the
// right edge. Afterwards the screens show the fresh records.
#include "support/BackdoorInGame.h"

#include <gtest/gtest.h>

namespace {

const std::string kMaps = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/";

class ResetAllData : public testsupport::BackdoorInGame {
protected:
    // A player on map 3 with a cocktail won and not yet looked at.
    void SetUp() override {
        Boot(R"({"UnlockedLevel": 14, "GameLevel": 14, "targetMapID": 2, "preGame": false,
                 "LiqueurOpen": [2, 1, 0, 0, 0, 0, 0, 0, 0]})");
    }
};

TEST_F(ResetAllData, ThePanelsButtonLeavesTheScreensShowingTheFreshRecords) {
    ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Map");
    ASSERT_EQ(game->Value("records.GameDb.targetMapID"), 2);
    EXPECT_EQ(Object(kMaps + "Map2/ButtonGroup/Level4")["interactable"], true) << "level 15";

    OpenCollection();
    ShowKnob();
    OpenPanel();
    TapRow("[ TzDatastore ]");
    TapRow("Reset all Data");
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
