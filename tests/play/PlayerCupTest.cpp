#include "play/PlayerCup.h"
#include "core/Look.h"

#include "PlayScene.h"
#include "platform/anim/Tween.h"

using play::test::PlayScene;

namespace {
// The start cup, with the ball in it, restarted from the field centre.
PlayerCup* RestartAtCentre(PlayScene& s, bool toRight) {
    s.Enter(1);
    PlayerCup* cup = s.CupAt(0);
    // The old move is stopped and its tween killed before x is set, as a live tween would write
    // over the new position.
    cup->stopCup();
    eng::Tween::Kill(s.Cup(0));
    s.Cup(0)->transform.localPosition.x = 0;
    cup->toRight = toRight;
    cup->startCup();
    return cup;
}
} // namespace

TEST(PlayerCup, FirstLegFromTheCentreTakesHalfALeg) {
    for (bool toRight : {false, true}) {
        PlayScene s;
        PlayerCup* cup = RestartAtCentre(s, toRight);
        s.game.Seconds(Tuner::PlayerCupTime / 2);
        // A frame of slack, so that rounding to whole frames cannot leave the cup short of the
        // edge.
        s.game.Frames(1);
        EXPECT_NEAR(s.Cup(0)->transform.position().x, (toRight ? 1 : -1) * cup->cupMoveTargetX, 0.01) << "toRight " << toRight;
        EXPECT_NEAR(cup->cupMoveTargetX, (Tuner::screenAspect - cup->cupWidth) / 200, 1e-5);
    }
}

TEST(PlayerCup, LegTimesOfNormalAndFastCups) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, false);
    EXPECT_FLOAT_EQ(cup->LegTime(), 2.f);
    // Flipped back before any time passes, so the legs below still take 2 s.
    cup->ifFast = true;
    EXPECT_FLOAT_EQ(cup->LegTime(), 1.2f);
    cup->ifFast = false;
    // Half a leg to the left edge, then a full leg to the right edge.
    s.game.Seconds(1.0f + 2.0f);
    s.game.Frames(2);
    EXPECT_NEAR(s.Cup(0)->transform.position().x, cup->cupMoveTargetX, 0.01);
}

TEST(PlayerCup, EdgeFloorKnocksEachSideOffThenFalls) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, false);
    cup->fallable = true;
    cup->ifLeftFalled = cup->ifRightFalled = false;
    s.game.Seconds(1.0f + 0.1f);
    EXPECT_TRUE(cup->ifLeftFalled) << "first arrival at the left edge knocks the left side off";
    EXPECT_FALSE(cup->ifRightFalled);
    EXPECT_FALSE(cup->falling);
    s.game.Seconds(2.0f);
    EXPECT_TRUE(cup->ifRightFalled);
    EXPECT_FALSE(cup->falling);
    s.game.Seconds(2.0f);
    EXPECT_TRUE(cup->falling) << "the next arrival at the first edge drops the cup";
    EXPECT_TRUE(cup->Stop);
    EXPECT_TRUE(s.ball().canPunch) << "the ball may still be shot off a falling cup";
}

TEST(PlayerCup, FallsAtTheFirstEdgeWhenThatSideIsMissing) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, true);
    cup->fallable = true;
    cup->ifRightFalled = true;
    s.game.Seconds(1.0f + 0.1f);
    EXPECT_TRUE(cup->falling);
    // The loss restarts the level with a fresh copy.
    int tries = s.flow().tries;
    // The count was read in mid-fall, so a rise here comes from the loss and not from entering the
    // level.
    s.game.Seconds(1.5f);
    EXPECT_GT(s.flow().tries, tries);
}

// A tap in the fall's first moment shoots the ball off the falling cup and
// the try goes on; a tap after the fall's 0.2 s finds the try lost.
TEST(PlayerCup, TapInTheFallsFirstMomentSavesTheTry) {
    struct Row { int framesIntoTheFall; bool saved; };
    for (Row r : {Row{0, true}, Row{4, true}, Row{14, false}}) {
        SCOPED_TRACE(r.framesIntoTheFall);
        PlayScene s;
        PlayerCup* cup = RestartAtCentre(s, true);
        cup->fallable = true;
        cup->ifRightFalled = true;
        ASSERT_TRUE(s.RunUntil([&] { return cup->falling; }, 120));
        const int tries = GameScene::oneStageAttempNumber;
        s.game.Frames(r.framesIntoTheFall);
        s.Shoot();
        s.game.Seconds(0.3f);
        EXPECT_EQ(GameScene::oneStageAttempNumber == tries, r.saved) << "no try counted lost";
        if (r.saved) {
            EXPECT_FALSE(s.ball().inCup) << "the ball left the cup";
            EXPECT_FALSE(GameScene::GameOver) << "and flies on";
        }
    }
}

TEST(PlayerCup, NoFallOnceTheTryIsOver) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, true);
    cup->fallable = true;
    cup->ifRightFalled = true;
    // Set before the arrival at 1 s; the same setup without it falls.
    GameScene::GameOver = true;
    s.game.Seconds(1.2f);
    EXPECT_FALSE(cup->falling);
}

TEST(PlayerCup, TiltCupLeansTheWayItTravels) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, true);
    cup->ifTilt = true;
    // The helper started the cup before ifTilt was set, so it is started again to take up the
    // lean.
    cup->startCup();
    s.game.Seconds(0.3f);
    EXPECT_NEAR(s.Cup(0)->transform.localRotation, -Tuner::tileAngle, 1e-3) << "moving right leans right";
    EXPECT_FALSE(cup->ifTiltLeft);
    s.game.Seconds(1.0f);
    EXPECT_NEAR(s.Cup(0)->transform.localRotation, Tuner::tileAngle, 1e-3) << "moving left leans left";
    EXPECT_TRUE(cup->ifTiltLeft);
}

TEST(PlayerCup, KeepComboUntilTheFarEdge) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, true);
    // 1.5 s into the leg back from the right edge; the flag drops only after the left edge at 3 s.
    s.game.Seconds(1.0f + 1.5f);
    EXPECT_TRUE(cup->keepCombo);
    s.game.Seconds(0.7f);
    EXPECT_FALSE(cup->keepCombo);
}

// A falling glass takes its floor number with it: the number, which stands
// upright beside the glass, fades out instead of swinging over the shelf.
TEST(PlayerCup, AFallingGlassFadesItsFloorNumber) {
    PlayScene s;
    PlayerCup* cup = RestartAtCentre(s, true);
    cup->fallable = true;
    cup->ifRightFalled = true;
    ASSERT_NE(cup->LevelText.Get(), nullptr);
    Look::SetText(cup->LevelText.Get(), "1");
    EXPECT_GT(Look::Alpha(cup->LevelText.Get()), 0.5f);
    ASSERT_TRUE(s.RunUntil([&] { return cup->falling; }, 120));
    s.game.Seconds(0.25f);
    EXPECT_LT(Look::Alpha(cup->LevelText.Get()), 0.02f);
}
