// The revive offer on the fixed clock, with the ad network's stand-in playing
// a rewarded video in one second.
#include "FlowScene.h"
#include "core/Look.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "play/Bland.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"

#include <cstdlib>
#include <filesystem>

using play::test::FlowScene;
using RS = CreateLevel::ReviveState;

namespace {
struct Revive : FlowScene {
    static inline const std::string kYes = "/NoBlurCanvus/ReviveGroup/ReviveButton";
    static inline const std::string kNo = "/NoBlurCanvus/ReviveGroup/NoReviveButton";
    TzAd* ad = TechMgr::Ad();
    NoBlurCanvus& panel() { return *NoBlurCanvus::instance; }
    float Fill() { return panel().ReviveBeerPart[0]->GetComponent<eng::Image>()->fillAmount; }
    RS State() { return flow().reviveState; }

    /// Enters the level and rests past half of its floors, a video loaded.
    bool Ready(int level) {
        if (!EnterAndSettle(level)) return false;
        GlassBall::nowCupNumber = 1;
        return play.RunUntil([&] { return CreateLevel::HasVideo(); }, 60);
    }
    /// A shot that misses: the ball lands on a floor. Returns on the frame of the touch.
    void TouchFloor() { ASSERT_TRUE(play.MissAShot()); }
    /// A floor touch that opens the offer, run until the countdown runs.
    bool OpenOffer(int level = 5) {
        if (!Ready(level)) return false;
        TouchFloor();
        return play.RunUntil([&] { return State() == RS::Counting; }, 120);
    }
};
} // namespace

// The four tests of the loss paths, the ad plugin asked last.
TEST(CreateLevelRevive, OfferOnlyBelowHalfwayFromTheSixthLevelOncePerBallWithAVideo) {
    struct Row {
        const char* name;
        int level;
        int cup; ///< nowCupNumber at the touch; -1 = one below half of the floors
        bool canRevive, video, offer;
    };
    const Row rows[] = {
        {"fifth level", 4, 1, true, true, false},
        {"sixth level", 5, 1, true, true, true},
        {"one cup below halfway", 5, -1, true, true, true},
        {"at halfway", 5, -2, true, true, false},
        {"offer already used", 5, 1, false, true, false},
        {"no video", 5, 1, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Revive s;
        ASSERT_TRUE(s.EnterAndSettle(r.level));
        ASSERT_TRUE(s.play.RunUntil([] { return CreateLevel::HasVideo(); }, 60));
        if (!r.video) s.ad->videoAd = nullptr; // as before the first request
        const double floors = static_cast<double>(PlayLevel().FloorList.size());
        const int half = static_cast<int>(std::ceil(floors * 0.5)); // the first count that is not below half
        GlassBall::nowCupNumber = r.cup == -1 ? half - 1 : r.cup == -2 ? half : r.cup;
        s.play.ball().canRevive = r.canRevive;
        const int tries = s.flow().tries;
        s.TouchFloor();
        s.game.Frames(2);
        EXPECT_EQ(s.State() == RS::LeadIn, r.offer) << CreateLevel::ReviveStateName(s.State());
        EXPECT_EQ(s.view().SceneStatus == GameScene::StayInScene::Revive, r.offer);
        s.game.Seconds(1);
        EXPECT_EQ(s.flow().tries > tries, !r.offer) << "without an offer the level restarts";
    }
}

// Unanswered, the offer declines itself 10.7 s after the panel begins to pop.
TEST(CreateLevelRevive, CountdownDeclinesByItself) {
    Revive s;
    ASSERT_TRUE(s.Ready(6));
    const int tries = s.flow().tries;
    const int losses = GameScene::addUpAttempNumber;
    s.TouchFloor();
    int lead = s.FramesUntil([&] { return s.State() == RS::Popping; }, 60);
    EXPECT_NEAR(lead, 30, 1) << "0.5 s of lead-in after the touch";
    EXPECT_TRUE(s.panel().ReviveGroup->activeSelf());
    EXPECT_TRUE(s.panel().BlandBoard->activeSelf());
    EXPECT_TRUE(Bland::Held());
    EXPECT_TRUE(GameScene::changing) << "the buttons wait for the pop after a floor touch";
    int counting = s.FramesUntil([&] { return s.State() == RS::Counting; }, 60);
    EXPECT_NEAR(counting, 42, 1) << "0.7 s pop";
    EXPECT_FALSE(GameScene::changing);
    s.game.Seconds(1.f + 4.5f);
    EXPECT_NEAR(s.Fill(), 0.5f, 0.02f) << "halfway down the glass";
    int declined = s.FramesUntil([&] { return s.State() == RS::Declining; }, 60 * 6);
    EXPECT_NEAR(counting + 60 * 5.5f + declined, 642, 2) << "10.7 s after the pop began";
    EXPECT_NE(s.view().SceneStatus, GameScene::StayInScene::Revive);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.flow().tries, tries + 1) << "a fresh copy";
    EXPECT_EQ(GameScene::addUpAttempNumber, losses + 1);
    EXPECT_FALSE(s.panel().ReviveGroup->activeSelf());
    EXPECT_FALSE(s.panel().BlandBoard->activeSelf());
    EXPECT_FALSE(Bland::Held());
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Game);
    EXPECT_TRUE(s.play.ball().canRevive) << "the new ball may be offered again";
}

TEST(CreateLevelRevive, AcceptingPlaysTheVideoAndPutsTheBallBack) {
    Revive s;
    ASSERT_TRUE(s.OpenOffer());
    eng::Handle<eng::GameObject> copy = s.flow().CurrentLevel;
    eng::GameObject* cup = s.play.ball().TheCup.Get();
    const int presses = s.db().reviveCount;
    s.game.Seconds(1.5f);
    ASSERT_TRUE(s.game.Press(Revive::kYes));
    EXPECT_EQ(s.State(), RS::AwaitingReward);
    EXPECT_EQ(s.db().reviveCount, presses + 1);
    const float fill = s.Fill();
    s.game.Seconds(0.5f);
    EXPECT_FLOAT_EQ(s.Fill(), fill) << "the countdown is paused while the video plays";
    int reward = s.FramesUntil([&] { return s.State() == RS::Reviving; }, 120);
    EXPECT_GT(reward, 0);
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Game);
    int back = s.FramesUntil([&] { return s.State() == RS::None; }, 180);
    EXPECT_NEAR(back, 91, 2) << "1.5 s and a frame";
    EXPECT_EQ(s.flow().CurrentLevel.Get(), copy.Get()) << "the same level goes on";
    EXPECT_TRUE(s.play.ball().inCup);
    EXPECT_EQ(s.play.ball().TheCup.Get(), cup);
    EXPECT_TRUE(s.play.ball().canPunch);
    EXPECT_FALSE(GameScene::GameOver);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(s.play.ball().canRevive) << "one offer per attempt";
    s.game.Seconds(0.5f);
    EXPECT_FALSE(s.panel().ReviveGroup->activeSelf());
    EXPECT_FALSE(Bland::Held());
}

TEST(CreateLevelRevive, DeclineAndTheBackKeyRestartTheLevel) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "decline button");
        Revive s;
        ASSERT_TRUE(s.OpenOffer());
        const int tries = s.flow().tries;
        const int attempts = GameScene::oneStageAttempNumber;
        const int levelTries = GameScene::oneStageAnyliticsAttempNumber;
        // The menu button does nothing under an open offer.
        s.view().GoMenuOrHome();
        s.game.Frames(2);
        EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Revive);
        if (backKey) {
            s.game.app().ScriptBack();
            s.game.Frames(1);
        }
        else ASSERT_TRUE(s.game.Press(Revive::kNo));
        EXPECT_EQ(s.State(), RS::Declining);
        EXPECT_TRUE(GameScene::changing);
        s.flow().reviveButton();
        EXPECT_EQ(s.State(), RS::Declining) << "no press during the close";
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.flow().tries, tries + 1);
        EXPECT_EQ(GameScene::oneStageAttempNumber, attempts + 1);
        EXPECT_EQ(GameScene::oneStageAnyliticsAttempNumber, levelTries + 1);
        EXPECT_EQ(Look::GetText(s.view().TopTryText.Get()), "Try : " + std::to_string(levelTries + 1))
            << "the tries of this level, not the pacing counter";
        EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Game);
    }
}

TEST(CreateLevelRevive, APressWithoutAVideoDeclines) {
    Revive s;
    ASSERT_TRUE(s.OpenOffer());
    s.ad->videoAd = nullptr; // the video went away meanwhile
    const int presses = s.db().reviveCount;
    ASSERT_TRUE(s.game.Press(Revive::kYes));
    EXPECT_EQ(s.db().reviveCount, presses + 1);
    EXPECT_EQ(s.State(), RS::Declining);
    EXPECT_NE(s.ad->videoAd, nullptr) << "a new video is asked for";
}

// A reward that no offer waits for revives nothing: one from outside an
// offer, and a second one for the same video.
TEST(CreateLevelRevive, RewardsNoOfferWaitsForDoNothing) {
    Revive s;
    ASSERT_TRUE(s.Ready(5));
    eng::Handle<eng::GameObject> copy = s.flow().CurrentLevel;
    eng::LogCapture log;
    s.ad->ShowVideo(); // the debug panel's show-video button
    s.game.Seconds(2);
    EXPECT_TRUE(log.Contains("no revive offer waiting"));
    EXPECT_EQ(s.State(), RS::None);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(GameScene::GameOver);
    EXPECT_EQ(s.flow().CurrentLevel.Get(), copy.Get());

    ASSERT_TRUE(s.play.RunUntil([] { return CreateLevel::HasVideo(); }, 60));
    s.TouchFloor();
    ASSERT_TRUE(s.play.RunUntil([&] { return s.State() == RS::Counting; }, 120));
    ASSERT_TRUE(s.game.Press(Revive::kYes));
    s.flow().OnVideoRewarded("coins", 1);
    EXPECT_EQ(s.State(), RS::Reviving);
    log.Clear();
    s.flow().OnVideoRewarded("coins", 1);
    EXPECT_TRUE(log.Contains("no revive offer waiting"));
    s.game.Seconds(2);
    EXPECT_EQ(s.State(), RS::None);
    EXPECT_TRUE(s.play.ball().inCup);
}

// After a cup fall the buttons answer during the pop; the revive puts the cup
// back above its floor and drops it into place with the ball in it.
TEST(CreateLevelRevive, FallReviveBringsTheCupBack) {
    Revive s;
    ASSERT_TRUE(s.Ready(5));
    PlayerCup* cup = s.play.CupAt(0);
    eng::GameObject* c = s.play.Cup(0);
    const float restY = c->transform.localPosition.y;
    cup->stopCup();
    eng::Tween::Kill(c);
    c->transform.localPosition.x = 0;
    cup->toRight = true;
    cup->fallable = true;
    cup->ifRightFalled = true;
    cup->startCup();
    ASSERT_TRUE(s.play.RunUntil([&] { return s.State() == RS::LeadIn; }, 120));
    EXPECT_TRUE(s.flow().ifFall);
    int pop = s.FramesUntil([&] { return s.State() == RS::Popping; }, 60);
    EXPECT_NEAR(pop, 42, 1) << "0.7 s of lead-in after a fall";
    EXPECT_FALSE(GameScene::changing) << "the buttons answer during the pop";
    ASSERT_TRUE(s.game.Press(Revive::kYes));
    EXPECT_EQ(s.State(), RS::AwaitingReward);
    ASSERT_TRUE(s.play.RunUntil([&] { return s.State() == RS::Reviving; }, 120));
    int back = s.FramesUntil([&] { return s.State() == RS::None; }, 180);
    EXPECT_NEAR(back, 74, 2) << "1.2 s and two frames";
    EXPECT_NEAR(c->transform.localPosition.y, restY, 1e-3);
    EXPECT_NEAR(c->transform.localRotation, 0, 1e-3);
    EXPECT_TRUE(s.play.ball().inCup);
    EXPECT_EQ(s.play.ball().TheCup.Get(), c);
    s.game.Seconds(0.15f); // the last of the grow-back
    EXPECT_NEAR(c->transform.localScale.x, 1, 1e-3);
    EXPECT_FALSE(GameScene::GameOver);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(cup->ifRightFalled);
    EXPECT_FALSE(cup->Stop) << "the sweep runs again";
}

// A picture of the open offer (kept with TAMBLO_KEEP_SHOTS).
TEST(CreateLevelRevive, PanelPicture) {
    Revive s;
    ASSERT_TRUE(s.OpenOffer());
    s.game.Seconds(3);
    auto png = s.game.DataDir() / "revive.png";
    ASSERT_TRUE(s.game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::string(keep) + "/revive_offer.png", std::filesystem::copy_options::overwrite_existing);
}

// A declined offer restarts the level; the back key as the new ball drops
// opens the options board, and the new ball's landing leaves the board's
// lock on (the lost shot's lock was the offer's to release).
TEST(CreateLevelRevive, TheRestartsLandingLeavesTheOptionsBoardsLock) {
    Revive s;
    ASSERT_TRUE(s.OpenOffer());
    s.play.Back(); // declines
    ASSERT_EQ(s.State(), RS::Declining);
    ASSERT_NO_FATAL_FAILURE(s.play.BackKeyAsTheBallDrops());
    ASSERT_TRUE(s.play.RunUntil([] { return !GameScene::changing; }, 60));
    s.play.Back();
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Game) << "the back key closes the board";
    ASSERT_TRUE(s.play.RunUntil([] { return !GameScene::changing; }, 60));
    s.game.Seconds(0.5f);
    s.play.Shoot();
    EXPECT_TRUE(s.play.RunUntil([&] { return !s.play.ball().inCup; }, 60)) << "a tap shoots after the board has gone";
}
