/*
 * Checks easing curves by value, then runs tweens on a world object in steps of 0.1 s. Tween calls
 * register work that the world advances as it steps, so a test starts a tween, runs frames and
 * reads the transform or the callbacks; one of zero length finishes inside the call. Pause, Resume
 * and Kill are aimed at an object, not at a single tween.
 */
#include "platform/anim/Tween.h"

#include "platform/scene/World.h"
#include "support/Recorder.h"

#include <gtest/gtest.h>

using namespace eng;
using testsupport::StepFrames;

TEST(Ease, CurvesAtChosenTimes) {
    struct Row { Ease e; float t; float want; };
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.1f, 1.25f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuad, 0.5f, 0.25f},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(Evaluate(r.e, r.t), r.want, 1e-4) << EaseName(r.e) << " at " << r.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Counts on InOutBounce being the last enumerator; a curve added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1), 1) << EaseName(e);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_FALSE(EaseFromName("OutWobble"));
}

namespace {
struct TweenFixture : ::testing::Test {
    World w;
    GameObject* o = w.CreateObject("Panel");
    void Frames(int n) { StepFrames(w, n, 0.1f); }
};
} // namespace

TEST_F(TweenFixture, MovesAlongItsEaseAndEndsExactly) {
    o->transform.localPosition = {0, 0};
    Tween::LocalMoveX(o, 10, {.duration = 1.0f, .ease = Ease::InQuad});
    // Half of 1 s: 0.5 squared is 0.25, and 0.25 of the way to 10 is 2.5.
    Frames(5);
    EXPECT_NEAR(o->transform.localPosition.x, 2.5f, 1e-3);
    // Eleven frames in all overrun the second, and the overshoot must not carry past 10.
    Frames(6);
    EXPECT_EQ(o->transform.localPosition.x, 10.f);
}

TEST_F(TweenFixture, ZeroLengthAppliesAndCompletesAtOnce) {
    bool done = false;
    Tween::Scale(o, 0.f, {.onComplete = [&] { done = true; }});
    EXPECT_EQ(o->transform.localScale.x, 0.f);
    EXPECT_TRUE(done);
}

TEST_F(TweenFixture, StartValueIsReadAfterTheDelay) {
    o->transform.localPosition = {0, 0};
    Tween::LocalMoveY(o, 5, {.duration = 0.2f, .delay = 0.3f, .relative = true});
    Frames(1);
    o->transform.localPosition.y = 100; // moved by someone else before the tween starts
    // 0.7 s in all covers the 0.3 s delay and the 0.2 s move; 100 plus the relative 5 gives 105,
    // where an early read would give 5.
    Frames(6);
    EXPECT_EQ(o->transform.localPosition.y, 105.f);
}

TEST_F(TweenFixture, CancelDropsCompletionsAndPauseFreezes) {
    bool done = false;
    Tween::LocalMoveX(o, 10, {.duration = 1.0f, .onComplete = [&] { done = true; }});
    Frames(2);
    Tween::Pause(o);
    float frozen = o->transform.localPosition.x;
    Frames(5);
    EXPECT_EQ(o->transform.localPosition.x, frozen);
    Tween::Resume(o);
    Frames(1);
    EXPECT_GT(o->transform.localPosition.x, frozen);
    Tween::Kill(o);
    // Far more than the time left, so a completion that survived the Kill would have fired.
    Frames(20);
    EXPECT_FALSE(done);
    EXPECT_EQ(w.tweens.CountOf(o), 0);
}

TEST_F(TweenFixture, PingPongForeverGoesThereAndBack) {
    o->transform.localRotation = 0;
    Tween::LocalRotate(o, 10, {.duration = 1.0f, .loops = -1, .loopType = LoopType::Yoyo});
    Frames(10);
    EXPECT_NEAR(o->transform.localRotation, 10, 1e-3);
    Frames(5);
    EXPECT_NEAR(o->transform.localRotation, 5, 1e-3);
    Frames(5);
    EXPECT_NEAR(o->transform.localRotation, 0, 1e-3);
    // Makes 120 frames, or six full there-and-back trips of 2 s.
    Frames(100);
    EXPECT_EQ(w.tweens.CountOf(o), 1) << "endless tweens run until cancelled";
}

TEST_F(TweenFixture, CompletionsFireInTheOrderTheTweensEnded) {
    std::vector<int> order;
    GameObject* p = w.CreateObject("Other");
    Tween::LocalMoveX(o, 1, {.duration = 0.25f, .onComplete = [&] { order.push_back(2); }});
    Tween::LocalMoveX(p, 1, {.duration = 0.21f, .onComplete = [&] { order.push_back(1); }});
    // Both end within the third frame, at 0.21 and 0.25 s; the earlier end reports first although
    // it was started last.
    Frames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenFixture, DestroyingTheOwnerCancelsItsTweens) {
    bool done = false;
    Tween::LocalMoveX(o, 10, {.duration = 0.5f, .onComplete = [&] { done = true; }});
    Tween::DelayedCall(o, 0.3f, [&] { done = true; });
    w.Destroy(o);
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(w.tweens.Count(), 0u);
}

TEST_F(TweenFixture, ValueTweenReportsEveryStepAndDelayedCallFires) {
    std::vector<float> seen;
    Tween::Value(o, 0, 3, [&](float v) { seen.push_back(v); }, {.duration = 0.3f});
    int calls = 0;
    Tween::DelayedCall(o, 0.2f, [&] { ++calls; });
    Frames(4);
    // Reports come at 0.1, 0.2 and 0.3 s with about 1, 2 and 3; neither the start value nor the
    // fourth frame adds one.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 1, 1e-4);
    EXPECT_EQ(seen.back(), 3.f);
    EXPECT_EQ(calls, 1);
}
