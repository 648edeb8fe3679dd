// The endless run flow on runs entered and played by input.
#include "endless/CreateLevelInfinity.h"

#include "core/GameScene.h"
#include "endless/GlassBallInfinity.h"
#include "platform/anim/Tween.h"
#include "support/EndlessEntry.h"

#include <gtest/gtest.h>

using eng::test::EnterEndless;
using eng::test::GameHarness;

namespace {
const char* kResult = "/GameScene/View/UICanvas/EndlessUI/ResultButton";
} // namespace

// A new run takes down only the old run's tweens: a tween elsewhere in the
// game (here one on the hub view) still ends and calls its completion.
TEST(CreateLevelInfinity, ANewRunCancelsOnlyTheOldRunsTweens) {
    GameHarness game;
    GlassBallInfinity* ball = EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(eng::test::TapForAMiss(game, *ball)); // no life: the game over
    game.Seconds(4);
    ASSERT_EQ(game.Value(std::string(kResult) + ":active"), true);
    eng::Handle<eng::GameObject> oldRun = CreateLevelInfinity::CurrentLevel;
    bool done = false;
    eng::Tween::DelayedCall(GameScene::instance->gameObject(), 0.5f, [&done] { done = true; });
    ASSERT_TRUE(game.Press(kResult));
    game.Seconds(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(oldRun) << "the old copy is destroyed";
    EXPECT_TRUE(CreateLevelInfinity::CurrentLevel);
    EXPECT_EQ(game.Value("Endless.runs"), 2);
    EXPECT_FALSE(game.Value(std::string(kResult) + ":active").is_boolean()) << "the result button is hidden again";
}

// The shot waits while the input lock is on, as the level ball's does.
TEST(CreateLevelInfinity, TheShotHonoursTheInputLock) {
    GameHarness game;
    GlassBallInfinity* ball = EnterEndless(game);
    ASSERT_TRUE(ball && ball->inCup);
    GameScene::changing = true;
    game.Tap({0, 0});
    game.Frames(5);
    EXPECT_TRUE(ball->inCup) << "no shot under the lock";
    GameScene::changing = false;
    game.Tap({0, 0});
    game.Frames(10);
    EXPECT_FALSE(ball->inCup);
}
