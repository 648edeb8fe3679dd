#include "play/GlassBall.h"

#include "PlayScene.h"
#include "platform/anim/Tween.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

using play::test::PlayScene;

// The launch table: forces by cup kind, sideways part of a tilted cup.
TEST(GlassBall, LaunchVelocityByCupKind) {
    struct Row {
        bool high, narrow, tilt, tiltLeft;
        float vx, vy;
    } rows[] = {
        {false, false, false, false, 0, 46},
        {true, false, false, false, 0, 58},
        {false, true, false, false, 0, 44},
        {false, false, true, false, 46 * 15 / 90.f, 46},
        {false, false, true, true, -46 * 15 / 90.f, 46},
        {false, true, true, true, -46 * 15 / 90.f, 44},   // narrow tilt keeps the basic sideways force
        {true, false, true, false, 58 * 15 / 90.f, 58},
        {true, true, false, false, 0, 58},                  // high is tested first
        {false, false, false, true, 0, 46},                 // a lean without tilt gives no sideways speed
    };
    for (const Row& r : rows) {
        GlassBall::Launch l = GlassBall::LaunchFor(r.high, r.narrow, r.tilt, r.tiltLeft);
        EXPECT_NEAR(l.vx, r.vx, 1e-4) << "high " << r.high << " narrow " << r.narrow << " tilt " << r.tilt << " left " << r.tiltLeft;
        EXPECT_FLOAT_EQ(l.vy, r.vy) << "high " << r.high << " narrow " << r.narrow;
        EXPECT_FLOAT_EQ(l.gravityScale, 12);
    }
}

TEST(GlassBall, DropsIntoTheStartCupAndRests) {
    PlayScene s;
    s.Enter(0);
    ASSERT_TRUE(GlassBall::instance);
    EXPECT_TRUE(s.ball().inCup);
    EXPECT_TRUE(s.ball().canPunch);
    EXPECT_EQ(s.ball().TheCup.Get(), s.Cup(0));
    EXPECT_FALSE(GameScene::changing);
    EXPECT_FALSE(GameScene::GameOver);
    EXPECT_EQ(GlassBall::nowCupNumber, 1);
    EXPECT_EQ(s.ball().gameObject()->Parent(), s.Cup(0));
}

TEST(GlassBall, TapIsIgnoredWhileLockedOrAfterTheTry) {
    PlayScene s;
    s.Enter(0);
    GameScene::changing = true;
    s.ball().ShootBallBasic();
    EXPECT_TRUE(s.ball().inCup) << "a tap during a transition";
    GameScene::changing = false;
    GameScene::GameOver = true;
    s.ball().ShootBallBasic();
    EXPECT_TRUE(s.ball().canPunch) << "a tap after the end of the try";
    GameScene::GameOver = false;
    s.ball().ShootBallBasic();
    EXPECT_FALSE(s.ball().canPunch);
    EXPECT_TRUE(GameScene::changing) << "a shot locks input until the ball rests again";
}

// Moves the start cup under the next one, shoots, and waits for the landing.
static bool ShootStraightInto(PlayScene& s, size_t from, size_t to) {
    eng::GameObject* a = s.Cup(from);
    eng::GameObject* b = s.Cup(to);
    s.CupAt(from)->stopCup();
    eng::Tween::Kill(a);
    eng::Vec3 pa = a->transform.position();
    a->transform.SetPosition({b->transform.position().x, pa.y, pa.z});
    a->transform.localRotation = 0;
    s.game.Frames(2);
    s.ball().ShootBallBasic();
    return s.RunUntil([&] { return s.ball().inCup && s.ball().TheCup.Get() == b; }, 200);
}

TEST(GlassBall, LandingScrollsTheWorldByOneFloor) {
    PlayScene s;
    s.Enter(1); // level 2: basic floors
    eng::GameObject* world = s.ball().World.Get();
    float y0 = world->transform.position().y;
    ASSERT_TRUE(ShootStraightInto(s, 0, 1));
    s.game.Seconds(0.5f);
    EXPECT_NEAR(world->transform.position().y, y0 - 5.4f, 1e-3);
    EXPECT_EQ(GlassBall::nowCupNumber, static_cast<int>(PlayLevel().FloorList.size()) - 2);
    EXPECT_TRUE(s.CupAt(0)->Stop) << "the left cup stops sweeping";
}

TEST(GlassBall, LandingAfterAHighCupScrollsTwoFloors) {
    PlayScene s;
    s.Enter(3); // level 4 "Jumpy Glass": kind 6 floors
    ASSERT_TRUE(ShootStraightInto(s, 0, 1));
    ASSERT_TRUE(s.CupAt(1)->ifHigh);
    eng::GameObject* world = s.ball().World.Get();
    s.game.Seconds(0.5f);
    float y0 = world->transform.position().y;
    ASSERT_TRUE(ShootStraightInto(s, 1, 2));
    s.game.Seconds(0.5f);
    EXPECT_NEAR(world->transform.position().y, y0 - 10.8f, 1e-3);
}

TEST(GlassBall, RescueKickRepeatsWhileTheBallStaysInTheAir) {
    PlayScene s;
    s.Enter(1);
    s.game.Frames(2);
    s.ball().ShootBallBasic();
    s.game.Seconds(0.3f);
    // Hold the ball in the air: no gravity, no motion.
    auto* rb = s.ball().gameObject()->GetComponent<eng::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({0, 0});
    s.game.Seconds(2.6f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4) << "no kick before 3 s";
    s.game.Seconds(0.15f);
    EXPECT_GT(rb->velocity().y, 10) << "first kick 3 s after the shot";
    rb->SetVelocity({0, 0});
    s.game.Seconds(3.0f);
    EXPECT_GT(rb->velocity().y, 10) << "and again 3 s later";
    EXPECT_NEAR(std::fabs(rb->velocity().x), 15, 1e-3);
}

// A unit test of the ball's own floor rule: the flying ball is put 3 units
// under its launch floor by hand, which no shot reaches on its own.
TEST(GlassBall, BallBelowItsLaunchFloorIsAFloorTouch) {
    PlayScene s;
    s.Enter(1);
    s.game.Frames(2);
    s.ball().ShootBallBasic();
    s.game.Seconds(0.2f);
    auto* rb = s.ball().gameObject()->GetComponent<eng::Rigidbody2D>();
    eng::Vec3 p = s.ball().gameObject()->transform.position();
    float slabY = s.ball().TheCup->GetComponent<PlayerCup>()->Floor->transform.position().y;
    s.ball().gameObject()->transform.SetPosition({p.x, slabY - 3, p.z});
    rb->SetVelocity({0, -1});
    s.game.Frames(3);
    EXPECT_TRUE(GameScene::GameOver);
}

TEST(GlassBall, BounceIntoACupAfterAFloorTouchCountsNothing) {
    PlayScene s;
    s.Enter(1);
    int before = GlassBall::nowCupNumber;
    GameScene::GameOver = true; // a floor touch ended the try
    s.game.Frames(2);
    // The ball, in the air and solid, falls into the next cup.
    eng::GameObject* ball = s.ball().gameObject();
    s.ball().inCup = false;
    ball->SetParent(s.ball().World.Get(), true);
    auto* rb = ball->GetComponent<eng::Rigidbody2D>();
    rb->SetBodyType(eng::BodyType::Dynamic);
    rb->SetGravityScale(6);
    ball->GetComponent<eng::CircleCollider2D>()->SetEnabled(true);
    s.CupAt(1)->Floor->GetComponent<eng::BoxCollider2D>()->SetTrigger(false);
    eng::Vec3 c = s.Cup(1)->transform.position();
    ball->transform.SetPosition({c.x, c.y + 2, -1});
    s.game.Seconds(1);
    EXPECT_FALSE(s.ball().inCup);
    EXPECT_EQ(GlassBall::nowCupNumber, before);
    EXPECT_EQ(s.ball().TheCup.Get(), s.Cup(0));
}

// The back key as the ball drops into its first glass opens the options
// board; the landing comes during the board's slide and leaves the board's
// lock on: a second back key under the slide does nothing, the board opens
// fully, its close works, and a tap after it shoots.
TEST(GlassBall, LandingLeavesTheLockAnotherScreenHolds) {
    PlayScene s;
    s.PressLevel(1);
    // The intro's end released its lock; the ball is on its way down.
    ASSERT_NO_FATAL_FAILURE(s.BackKeyAsTheBallDrops());

    ASSERT_TRUE(s.RunUntil([] { return !GameScene::changing; }, 60)) << "the board's arrival releases its lock";
    s.Back();
    EXPECT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::Game) << "the back key closes the board";
    ASSERT_TRUE(s.RunUntil([] { return !GameScene::changing; }, 60));
    s.game.Seconds(0.5f); // the blur lowers
    s.Shoot();
    EXPECT_TRUE(s.RunUntil([&] { return !s.ball().inCup; }, 60)) << "a tap shoots after the board has gone";
}
