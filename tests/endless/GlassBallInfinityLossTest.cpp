// Losing an endless try on a run entered and shot as a player does: a tap
// while the next glass stands well aside misses it, and the ball falls back
// onto its launch floor.
#include "endless/GlassBallInfinity.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "endless/BuildInfinity.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "platform/physics/CircleCollider2D.h"
#include "support/EndlessEntry.h"

#include <gtest/gtest.h>

using eng::test::EnterEndless;
using eng::test::GameHarness;
using eng::test::GiveLives;

namespace {
struct MissedShot {
    GameHarness game;
    GlassBallInfinity* ball = nullptr;
    /// Enters, gives the ball `lives` by quick combo steps, shoots the miss.
    explicit MissedShot(int lives, bool loseTopCup = false) {
        ball = EnterEndless(game);
        EXPECT_TRUE(ball && ball->inCup);
        GiveLives(*ball, lives);
        EXPECT_EQ(GlassBallInfinity::extraLife, lives);
        // A listed cup that is gone by the game over (its handle tests absent).
        if (loseTopCup) game.world().Destroy(BuildInfinity::instance->cupList.back().Get());
        EXPECT_TRUE(eng::test::TapForAMiss(game, *ball));
        game.Seconds(4);
    }
};
} // namespace

// One floor touch starts one revive and costs one life, however many
// contacts the bounce makes; the ball rests again in the cup it left.
TEST(GlassBallInfinityLoss, FloorTouchWithALifeRevivesOnce) {
    for (int lives : {1, 2, 3}) {
        MissedShot s(lives);
        EXPECT_EQ(s.ball->losses, 1) << lives << " lives";
        EXPECT_EQ(GlassBallInfinity::extraLife, lives - 1) << lives << " lives";
        EXPECT_TRUE(s.ball->inCup);
        EXPECT_FALSE(s.ball->reviving);
        EXPECT_FALSE(GameScene::GameOver);
        EXPECT_EQ(GlassBallInfinity::comboCount, 0);
        EXPECT_EQ(GlassBallInfinity::gamePoint, 0) << "back in the start cup";
        auto* pc = s.ball->Cup();
        ASSERT_NE(pc, nullptr);
        EXPECT_TRUE(pc->enabled()) << "the cup sweeps again";
        EXPECT_EQ(s.game.Value("records.GameDb.endlessRetrySessionList").size(), 0u) << "a revive records no run";
    }
}

// Without a life the run ends: the cups are greyed (a cup already gone is
// skipped), the run is recorded with the next run's gift rate, and the
// game-over screen shows.
TEST(GlassBallInfinityLoss, FloorTouchWithoutALifeEndsTheRunGreyed) {
    MissedShot s(0, true);
    EXPECT_EQ(s.ball->losses, 1);
    EXPECT_EQ(s.ball->once, 1);
    EXPECT_TRUE(GameScene::GameOver);
    int greyed = 0;
    for (auto& h : BuildInfinity::instance->cupList) {
        if (!h) continue;
        auto* fd = h->Parent() ? h->Parent()->GetComponent<FloorData>() : nullptr;
        ASSERT_NE(fd, nullptr);
        ++greyed;
        const eng::Color c = Look::Colour(fd->CupImage.Get());
        EXPECT_NEAR(c.r, c.g, 1e-4);
        EXPECT_NEAR(c.g, c.b, 1e-4);
    }
    EXPECT_EQ(greyed, 3) << "four cups listed, one of them gone";
    const auto runs = s.game.Value("records.GameDb.endlessRetrySessionList");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["score"], 0);
    EXPECT_EQ(runs[0]["newHigh"], false);
    EXPECT_NEAR(s.game.Value("records.GameDb.endlessGiftRate").get<float>(), 0.7f, 1e-5) << "0.7 or more stays";
    EXPECT_EQ(s.game.Value("/GameScene/View/UICanvas/EndlessUI/ResultButton:active"), true);
}

TEST(GlassBallInfinityLoss, GiftRateAfterAGameOver) {
    struct Row {
        const char* what;
        float rate;
        bool newBest;
        int records;
        float next;
    };
    for (const Row r : {Row{"30 against 25 with a fifth record", 0.7f, true, 5, 0.6f},
                        Row{"a first new best", 0.7f, true, 1, 0.68f},
                        Row{"19 records", 0.5f, true, 19, 0.32f},
                        Row{"20 records", 0.5f, true, 20, 0.3f},
                        Row{"a new best after 25 runs", 0.7f, true, 25, 0.3f},
                        Row{"no new best at 0.68", 0.68f, false, 7, 0.73f},
                        Row{"no new best at 0.7", 0.7f, false, 7, 0.7f},
                        Row{"no new best at 0.3", 0.3f, false, 30, 0.35f}})
        EXPECT_NEAR(GlassBallInfinity::NextGiftRate(r.rate, r.newBest, r.records), r.next, 1e-5) << r.what;
}

// The boss-area death count needs a cup: a ball that has none counts nothing.
TEST(GlassBallInfinityLoss, BossDeathCountGuardsAMissingCup) {
    GameHarness game;
    GlassBallInfinity* ball = EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    PlayerCup* pc = ball->Cup();
    ASSERT_NE(pc, nullptr);
    pc->inBoss = true;
    pc->bossType = 4;
    ball->CountBossDeath();
    EXPECT_EQ(game.Value("records.GameDb.dieInBossCount")[4], 1);
    pc->bossType = 99;
    ball->CountBossDeath(); // logged, nothing counted
    ball->TheCup.Reset();
    ball->CountBossDeath();
    auto counts = game.Value("records.GameDb.dieInBossCount");
    int sum = 0;
    for (auto& v : counts) sum += v.get<int>();
    EXPECT_EQ(sum, 1);
}

// The cup carrying the ball fell with a life held: the cup stands again in
// the middle of its floor with the ball in it, one life fewer.
TEST(GlassBallInfinityLoss, CupFallReviveStandsTheCupAgain) {
    GameHarness game;
    GlassBallInfinity* ball = EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    GiveLives(*ball, 1);
    eng::GameObject* cup = ball->TheCup.Get();
    const float restY = cup->transform.localPosition.y;
    ball->StartRoutine("fallRevive", ball->fallRevive());
    game.Seconds(2.5f);
    EXPECT_EQ(GlassBallInfinity::extraLife, 0);
    EXPECT_FALSE(ball->reviving);
    EXPECT_TRUE(ball->canPunch);
    EXPECT_EQ(ball->TheCup.Get(), cup);
    EXPECT_NEAR(cup->transform.localPosition.y, restY, 1e-3);
    EXPECT_NEAR(cup->transform.localRotation, 0, 1e-3);
    EXPECT_NEAR(ball->transform().localScale.x, 1, 1e-3);
}

// Two floor contacts of one bounce (the slab and a side piece in the same
// step) are one loss: one revive, one life.
TEST(GlassBallInfinityLoss, TwoContactsOfOneTouchCostOneLife) {
    GameHarness game;
    GlassBallInfinity* ball = EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    GiveLives(*ball, 2);
    ASSERT_EQ(GlassBallInfinity::extraLife, 2);
    ball->FloorTouch(nullptr);
    ball->FloorTouch(nullptr);
    game.Seconds(0.5f);
    ball->FloorTouch(nullptr); // still reviving
    game.Seconds(2);
    EXPECT_EQ(ball->losses, 1);
    EXPECT_EQ(GlassBallInfinity::extraLife, 1);
    EXPECT_TRUE(ball->inCup);
}

// A ball that turns solid inside a glass's rim (here the fixture puts it
// there, beside the left wall, as a shot once left it) is held by the
// contact and no rescue kick frees it. The next rescue lets it fall through
// instead, and its launch floor counts the touch: the run goes on.
TEST(GlassBallInfinityLoss, ABallHeldInsideAGlassRimFallsThroughToItsFloor) {
    GameHarness game;
    GlassBallInfinity* ball = EnterEndless(game);
    ASSERT_TRUE(ball && ball->inCup);
    GiveLives(*ball, 1);
    eng::GameObject* next = BuildInfinity::instance->cupList[1].Get();
    game.Tap({0, 0});
    auto* col = ball->gameObject()->GetComponent<eng::CircleCollider2D>();
    for (int i = 0; i < 120 && (ball->inCup || col->isTrigger()); ++i) game.Frames(1);
    ASSERT_FALSE(col->isTrigger()) << "the ball passed the enable bar";
    const eng::Vec3 c = next->transform.position();
    next->transform.SetPosition({-3.352f, c.y, c.z});
    ball->transform().SetPosition({-4.79f, c.y + 1.9f, ball->transform().position().z});
    game.Seconds(8);
    EXPECT_EQ(ball->losses, 1);
    EXPECT_EQ(GlassBallInfinity::extraLife, 0);
    EXPECT_TRUE(ball->inCup) << "revived in the glass it was shot from";
}
