/*
 * Runs the bot against the map screens, once left to play by itself from home and once stepped by
 * hand, and checks what its taps changed in the saved game and the scene status.
 */
#include "bot/MapScreenBot.h"

#include "bot/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "ui/MapScreen.h"

using namespace eng;
using ui::test::MapScreen;

TEST(MapScreenBot, LeavesHomeAndPressesTheNewestLevelOnItsMap) {
    MapScreen s(12); // map 2, third button
    s.g().Frames(2);
    s.g().world().CreateObject("Bot")->AddComponent<AutoPlayer>();
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Home) << "the intro holds the frame";
    s.g().Seconds(3);
    EXPECT_EQ(s.db().clickTapToStart, 1);
    EXPECT_EQ(s.db().targetMapID, 2);
    EXPECT_EQ(s.db().GameLevel, 12);
    // The level itself must be open, not just its number stored.
    EXPECT_TRUE(CreateLevel::instance->CurrentLevel);
}

TEST(MapScreenBot, FindsItsWayBackFromALockedMap) {
    MapScreen s(12);
    GameObject* holder = s.g().world().CreateObject("Bot");
    // An inactive object gets no updates, so the only bot tap in this test is the one MapStep
    // sends.
    holder->SetActive(false); // stepped by hand below
    AutoPlayer* bot = holder->AddComponent<AutoPlayer>();
    s.OnMap();
    ASSERT_TRUE(s.g().Press("/NoBlurCanvus/MapArrows/RightButton"));
    s.Settle();
    ASSERT_EQ(s.Status(), GameScene::StayInScene::LockedMap);
    EXPECT_TRUE(MapScreenBot::MapStep(*bot));
    EXPECT_EQ(s.db().targetMapID, 3) << "a tap: nothing happens before its frames run";
    s.g().Frames(2); // the press, then the release that clicks the left arrow
    EXPECT_EQ(s.db().targetMapID, 2);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Map);
    EXPECT_FALSE(MapScreenBot::HomeStep(*bot)) << "not on the home screen";
}
