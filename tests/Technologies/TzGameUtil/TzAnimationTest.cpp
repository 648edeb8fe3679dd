/*
 * Exercises the shake effect of TzAnimation in a small world stepped in frames of 0.1 s. A shaken
 * object has to stay within the given distance of its origin and be put back on it exactly,
 * whether the shake runs out, is stopped or is replaced by another. The running shakes sit in a
 * table on a singleton, so the fixture resets it around each test.
 */
#include "Technologies/TzGameUtil/TzAnimation.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct ShakeFixture : ::testing::Test {
    World w;
    GameObject* target = w.CreateObject("Cup");
    TzAnimation* anim = nullptr;
    void SetUp() override {
        Singleton<TzAnimation>::ResetForNewWorld();
        anim = TzAnimation::Instance();
        target->transform.localPosition = {3, 4};
    }
    void TearDown() override { Singleton<TzAnimation>::ResetForNewWorld(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.Step(0.1f);
    }
};
} // namespace

TEST_F(ShakeFixture, LivesOnItsOwnObjectAndRestoresTheOrigin) {
    EXPECT_EQ(anim->gameObject()->name, "~TzAnimation");
    anim->Shake(target, 0.5f, 1.0f, false);
    Frames(3);
    Vec3 p = target->transform.position();
    EXPECT_LE(std::abs(p.x - 3), 0.5f);
    EXPECT_LE(std::abs(p.y - 4), 0.5f);
    // With the 3 frames before, this makes 1.3 s, past the duration of 1.0 s, so the shake has
    // ended by itself.
    Frames(10);
    EXPECT_EQ(target->transform.position(), (Vec3{3, 4, 0}));
    EXPECT_FALSE(anim->IsShaking(target));
}

TEST_F(ShakeFixture, LockXMovesOnlyVertically) {
    Random::Seed(3);
    anim->Shake(target, 1.0f, 1.0f, true);
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_EQ(target->transform.position().x, 3.f);
    }
}

TEST_F(ShakeFixture, ASecondShakeStartsFromTheFirstOrigin) {
    anim->Shake(target, 1.0f, 1.0f, false);
    Frames(2);
    // At 0.2 s the object is displaced; taking that position as the new origin would make it drift
    // with repeated shakes.
    anim->Shake(target, 1.0f, 1.0f, false);
    ASSERT_EQ(anim->shakeObjDic.size(), 1u);
    EXPECT_EQ(anim->shakeObjDic.begin()->second.position, (Vec3{3, 4, 0})) << "restored before the new shake";
    Frames(2);
    anim->StopShake(target);
    EXPECT_EQ(target->transform.position(), (Vec3{3, 4, 0}));
}

TEST_F(ShakeFixture, ADestroyedObjectEndsItsShake) {
    anim->Shake(target, 1.0f, 5.0f, false);
    Frames(1);
    // Only 0.1 s of the 5 s has passed, so the empty table below comes from the destruction and
    // not from a timeout.
    w.Destroy(target);
    Frames(3);
    EXPECT_TRUE(anim->shakeObjDic.empty());
}
