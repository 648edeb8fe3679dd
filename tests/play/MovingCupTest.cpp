#include "play/MovingCup.h"

#include "PlayScene.h"
#include "platform/anim/Tween.h"

using play::test::PlayScene;

namespace {
/// How close to an edge the frame-stepped swing turns back, world units (two layout units).
constexpr float kEdge = 0.02f;

// A floor with a 200-wide moving cup at layout x `x` (world x / 100), swinging.
struct Swing {
    eng::GameObject* floor = nullptr;
    eng::GameObject* cup = nullptr;
    MovingCup* mc = nullptr;
    float half = 0; // world x of the right edge

    Swing(PlayScene& s, float x) {
        eng::World& w = s.game.world();
        floor = w.CreateObject("SwingFloor");
        cup = w.CreateObject("SwingCup", floor);
        cup->AddComponent<PlayerCup>()->SetEnabled(false);
        cup->transform.localPosition.x = x;
        mc = cup->AddComponent<MovingCup>();
        half = (Tuner::screenAspect - 200) / 200;
        s.game.Frames(1); // the start step begins the swing
    }
    float X() const { return cup->transform.localPosition.x; }
    float Rock() const { return floor->transform.localRotation; }
};
} // namespace

TEST(MovingCup, FromTheCentreReachesTheRightEdgeInHalfALeg) {
    PlayScene s;
    Swing sw(s, 0);
    const float T = Tuner::MovingCupTime;
    ASSERT_FLOAT_EQ(T, 3.5f);
    s.game.Seconds(T / 2 - 0.1f);
    EXPECT_LT(sw.X(), sw.half);
    EXPECT_GT(sw.Rock(), 1.0f) << "the floor rocks toward +2 on the first leg";
    s.game.Seconds(0.1f);
    s.game.Frames(1);
    EXPECT_NEAR(sw.X(), sw.half, kEdge);
    EXPECT_NEAR(sw.Rock(), MovingCup::kRock, 1e-3);
    // A full leg to the left edge: half-way through it the rock starts toward -2.
    s.game.Seconds(T / 2 - 0.05f);
    EXPECT_NEAR(sw.Rock(), MovingCup::kRock, 1e-3) << "no rock in the first half of the leg";
    s.game.Seconds(T / 2 + 0.05f);
    s.game.Frames(1);
    EXPECT_NEAR(sw.X(), -sw.half, kEdge);
    EXPECT_NEAR(sw.Rock(), -MovingCup::kRock, 1e-3);
    // And back to the right edge, rocking to +2 as it arrives.
    s.game.Seconds(T);
    s.game.Frames(1);
    EXPECT_NEAR(sw.X(), sw.half, kEdge);
    EXPECT_NEAR(sw.Rock(), MovingCup::kRock, 1e-3);
}

TEST(MovingCup, BuiltAtTheRightEdgeLeavesLeftAtOnce) {
    PlayScene s;
    Swing sw(s, (Tuner::screenAspect - 200) / 200);
    s.game.Frames(3);
    EXPECT_LT(sw.X(), sw.half) << "a first leg of zero length";
    s.game.Seconds(Tuner::MovingCupTime);
    s.game.Frames(2);
    EXPECT_NEAR(sw.X(), -sw.half, kEdge);
}

TEST(MovingCup, StopEndsTheSwingWithNoFurtherTween) {
    PlayScene s;
    Swing sw(s, 0);
    s.game.Seconds(0.5f);
    // As the ball's landing does: tweens cancelled, rotation reset, Stop set.
    eng::Tween::Kill(sw.cup);
    eng::Tween::Kill(sw.floor);
    sw.floor->transform.localRotation = 0;
    sw.mc->Stop = true;
    const float x = sw.X();
    s.game.Seconds(2 * Tuner::MovingCupTime);
    EXPECT_FLOAT_EQ(sw.X(), x);
    EXPECT_FLOAT_EQ(sw.Rock(), 0);
    EXPECT_FALSE(sw.mc->IsRoutineRunning("CupMove"));
}
