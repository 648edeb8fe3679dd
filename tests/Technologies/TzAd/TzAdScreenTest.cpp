// A shown advert in the booted game, as in a window (it waits for its close
// button): nothing under it is played, the bot closes it as a player does.
#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "bot/AutoPlayer.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

const char* kLevel0 = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0";

class AdvertOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AdSdk::Reset();
        eng::RewardBasedVideoAd::ResetInstance();
        // Pages stay up until closed, as the window's do.
        std::ofstream(m_dir / "settings.json") << R"({"ads": {"closeSeconds": 600, "videoSeconds": 2}})";
        game = std::make_unique<eng::test::GameHarness>(
            std::filesystem::path{}, std::vector<std::string>{"--settings", (m_dir / "settings.json").string()});
        game->Frames(60);
        game->Tap({0, 0});
        game->Seconds(1);
        ASSERT_EQ(game->Value("GameScene.SceneStatus"), "Map");
        ad = TechMgr::Ad();
        ASSERT_NE(ad, nullptr);
    }
    void TearDown() override {
        game.reset();
        eng::AdSdk::Reset();
        eng::RewardBasedVideoAd::ResetInstance();
    }
    /// Where a player would press the object at `path` now; false when nothing there reaches it.
    bool Aim(const std::string& path, eng::Vec2& at) {
        eng::GameObject* o = game->world().Find(path);
        std::string why;
        return o && eng::EventSystem::Current()->AimAt(*o, at, why);
    }

    eng::test::TempDir m_dir;
    std::unique_ptr<eng::test::GameHarness> game;
    TzAd* ad = nullptr;
};

TEST_F(AdvertOnScreen, ThePageTakesEveryTouchAndKeyUntilItsCloseButton) {
    eng::Vec2 level;
    ASSERT_TRUE(Aim(kLevel0, level));
    ad->LoadInterstitial();
    game->Seconds(1);
    ad->ShowInterstitial();
    game->Frames(3);
    ASSERT_NE(eng::AdOverlay::ShownPage(), nullptr);

    eng::Vec2 covered;
    EXPECT_FALSE(Aim(kLevel0, covered)) << "the page covers the level button";
    game->Tap(level);
    game->app().ScriptBack();
    game->Frames(30);
    EXPECT_EQ(game->Value("GameScene.SceneStatus"), "Map") << "neither the tap nor the back key reached the map";
    EXPECT_TRUE(ad->interstitial->IsShowing());

    eng::Vec2 close;
    ASSERT_TRUE(Aim("/AdPlaceholder/Close", close));
    game->Tap(close);
    game->Frames(5);
    EXPECT_EQ(eng::AdOverlay::ShownPage(), nullptr);
    EXPECT_FALSE(eng::Input::Held());
    game->app().ScriptBack();
    game->Frames(60);
    EXPECT_EQ(game->Value("GameScene.SceneStatus"), "Home") << "the back key is the game's again";
}

// The bot waits out a video's countdown, then closes it through its button;
// the reward arrives as for a player.
TEST_F(AdvertOnScreen, TheBotClosesAShownAdvertThroughItsCloseButton) {
    int rewards = 0;
    ad->OnVideoRewarded.Add(this, [&](std::string, double) { ++rewards; });
    ad->LoadVideo();
    game->Seconds(1);
    ASSERT_TRUE(ad->HasVideo());
    game->world().CreateObject("Bot")->AddComponent<AutoPlayer>();
    ad->ShowVideo();
    game->Seconds(1);
    ASSERT_NE(eng::AdOverlay::ShownPage(), nullptr);
    EXPECT_EQ(game->Value("GameScene.SceneStatus"), "Map") << "the bot enters no level behind the video";
    game->Seconds(1.5f);
    EXPECT_EQ(rewards, 1);
    game->Frames(10);
    EXPECT_EQ(eng::AdOverlay::ShownPage(), nullptr);
    EXPECT_FALSE(eng::RewardBasedVideoAd::Instance().IsShowing());
    EXPECT_FALSE(eng::Input::Held());
}

} // namespace
