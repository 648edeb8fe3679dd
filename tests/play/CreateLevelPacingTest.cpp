// The pacing as the flow acts on it: after an intro and after every restart.
#include "FlowScene.h"
#include "core/Look.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "platform/Log.h"
#include "platform/ads/InterstitialAd.h"

using play::test::FlowScene;

namespace {
struct Pacing : FlowScene {
    TzAd* ad = TechMgr::Ad();
    int crossShown = 0;
    Pacing() {
        CreateLevel::ShowCrossPromotion = [this] {
            ++crossShown;
            return true;
        };
        game.Seconds(0.3f); // the interstitial asked for at creation has loaded
    }
    ~Pacing() { CreateLevel::ShowCrossPromotion = nullptr; }
    bool Showing() { return ad && ad->interstitial && ad->interstitial->IsShowing(); }
};
} // namespace

TEST(CreateLevelPacing, ShowsWhenDueAndResetsOnlyThen) {
    Pacing s;
    ASSERT_TRUE(s.ad && s.ad->HasInterstitial());
    eng::Random::ScriptInts({50});
    GameScene::oneStageAttempNumber = 2; // the intro makes it 3: not due before 60 s
    ASSERT_TRUE(s.EnterAndSettle(1));
    EXPECT_EQ(GameScene::oneStageAttempNumber, 3);
    EXPECT_FALSE(s.Showing());

    // The restart after a loss counts the 4th attempt: due; the draw gives the interstitial.
    GameScene::oneStageAttempNumber += 1;
    eng::Random::ScriptInts({50});
    const double before = eng::Time::time();
    s.flow().StartRoutine(s.flow().WhiteAni());
    s.game.Frames(20);
    EXPECT_TRUE(s.Showing());
    EXPECT_EQ(GameScene::oneStageAttempNumber, 0);
    EXPECT_GT(GameScene::StartGameTime, before) << "the clock restarts when it shows";
}

TEST(CreateLevelPacing, CrossPromotionAndLoadsLeaveTheCounters) {
    Pacing s;
    ASSERT_TRUE(s.EnterAndSettle(1));
    const float clock = GameScene::StartGameTime;
    GameScene::oneStageAttempNumber = 7;
    eng::Random::ScriptInts({3}); // below the share of 10
    s.flow().InterstitialPacing();
    EXPECT_EQ(s.crossShown, 1);
    EXPECT_FALSE(s.Showing());
    EXPECT_EQ(GameScene::oneStageAttempNumber, 7);
    EXPECT_FLOAT_EQ(GameScene::StartGameTime, clock);

    // Nothing loaded: a request instead, and the next decision finds it due again.
    s.ad->interstitial.reset();
    eng::Random::ScriptInts({50});
    s.flow().InterstitialPacing();
    EXPECT_EQ(GameScene::oneStageAttempNumber, 7);
    ASSERT_TRUE(s.ad->interstitial) << "an interstitial is requested";
    s.game.Seconds(0.3f);
    eng::Random::ScriptInts({50});
    s.flow().InterstitialPacing();
    EXPECT_TRUE(s.Showing());
    EXPECT_EQ(GameScene::oneStageAttempNumber, 0);
}

TEST(CreateLevelPacing, BossIntroSkipsTheDecisionButItsRestartDoesNot) {
    Pacing s;
    GameScene::oneStageAttempNumber = 10;
    ASSERT_TRUE(s.EnterAndSettle(2));
    EXPECT_EQ(GameScene::oneStageAttempNumber, 11);
    EXPECT_FALSE(s.Showing());
    eng::Random::ScriptInts({50});
    s.flow().StartRoutine(s.flow().WhiteAni());
    s.game.Frames(20);
    EXPECT_TRUE(s.Showing());
}

// A remote schedule that did not parse: the built-in one is used, logged
// once, and the intro and restart finish.
TEST(CreateLevelPacing, ShortScheduleUsesTheDefaultAndLogsOnce) {
    Pacing s;
    Tuner::interstitialShowLogic.clear();
    eng::LogCapture log;
    GameScene::oneStageAttempNumber = 0;
    ASSERT_TRUE(s.EnterAndSettle(1));
    EXPECT_FALSE(s.Showing()) << "one attempt is not due by the default";
    s.game.Seconds(0.6f);
    EXPECT_FALSE(s.Active(s.flow().LevelBlock)) << "the banner faded";
    GameScene::oneStageAttempNumber = 4; // the loss before the restart counted the 4th
    eng::Random::ScriptInts({50});
    s.flow().StartRoutine(s.flow().WhiteAni());
    ASSERT_TRUE(s.Settle());
    s.game.Seconds(0.2f);
    EXPECT_FALSE(s.Active(s.flow().WhiteImage)) << "the flash faded";
    EXPECT_EQ(GameScene::oneStageAttempNumber, 0) << "the 4th attempt is due by the default: shown";
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.find("interstitial schedule has 0 values") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(CreateLevelPacing, AClosedInterstitialAsksForTheNext) {
    Pacing s;
    ASSERT_TRUE(s.ad->HasInterstitial());
    auto first = s.ad->interstitial;
    s.ad->ShowInterstitial();
    s.game.Seconds(0.5f); // closes itself headless after 0.2 s
    EXPECT_NE(s.ad->interstitial, first) << "a new interstitial replaces the closed one";
    s.game.Seconds(0.3f);
    EXPECT_TRUE(s.ad->HasInterstitial());
}

// The try line counts the tries of the level, one up per miss, across the
// interstitial that the pacing shows after the fourth attempt (which resets
// only the pacing counter). It read "Try : 0, 2, 3, 4, 1, 2" when it showed
// the pacing counter.
TEST(CreateLevelPacing, TheTryLineCountsTheLevelsTriesAcrossAnInterstitial) {
    Pacing s;
    ASSERT_TRUE(s.ad && s.ad->HasInterstitial());
    GameScene::oneStageAttempNumber = 0;
    ASSERT_TRUE(s.EnterAndSettle(1)); // level 2
    std::vector<std::string> lines{Look::GetText(s.view().TopTryText.Get())};
    bool interstitial = false;
    for (int miss = 1; miss <= 5; ++miss) {
        SCOPED_TRACE("miss " + std::to_string(miss));
        eng::Random::ScriptInts({50}); // the pacing's draw, when it is due: the interstitial
        ASSERT_TRUE(s.play.MissAShot());
        ASSERT_TRUE(s.Settle());
        interstitial = interstitial || s.Showing() || GameScene::oneStageAttempNumber < 1 + miss;
        for (int i = 0; i < 120 && s.Showing(); ++i) s.game.Frames(1);
        lines.push_back(Look::GetText(s.view().TopTryText.Get()));
        EXPECT_EQ(GameScene::oneStageAnyliticsAttempNumber, miss);
    }
    EXPECT_TRUE(interstitial) << "the pacing showed an interstitial on the way (and reset its counter)";
    EXPECT_EQ(lines, (std::vector<std::string>{"Try : 0", "Try : 1", "Try : 2", "Try : 3", "Try : 4", "Try : 5"}));
}
