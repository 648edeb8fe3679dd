/*
 * Runs whole physics scenes and checks what listeners hear, what overlap queries find and how time
 * is divided into steps. Most tests build objects with the shared fixture, advance them, then read
 * the recorded contact lines or the resulting positions and velocities. Steps drives the physics
 * directly at 0.02 s, while Frames goes through the world, which also runs tweens and carries out
 * destroys, so tests that depend on those must use Frames. Tests that need a fresh step count, or
 * control over when physics is installed, make their own World.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsScene.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using physicstest::Join;
using physicstest::PhysicsScene;

namespace {

using Contacts = PhysicsScene;

// The ball's underside starts at 0.75 and the floor's top is at 0.1, so it falls 0.65 before
// touching. Each side gets its own view of the same contact: "collider" is the listener's own
// part, while gameObject() and the tag belong to the other side.
TEST_F(Contacts, BallLandingOnStaticBoxEntersOnceOnBothSidesWithTheOtherTag) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    Steps(100); // two seconds: falls, bounces to rest

    EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:Floor");
    EXPECT_EQ(Join(Log(floor).lines), "CollisionEnter:GlassBall");
    const Collision2D& c = Log(ball).collisions.at(0);
    EXPECT_EQ(c.gameObject(), floor);
    EXPECT_EQ(c.collider.gameObject(), ball);
    EXPECT_NEAR(c.normal.x, 0, 1e-4);
    EXPECT_NEAR(c.normal.y, 1, 1e-4); // from the floor toward the ball
    EXPECT_LT(c.relativeVelocity.y, -3.f); // the ball came down at about sqrt(2 g 0.65)
    ASSERT_GE(c.pointCount, 1);
    EXPECT_NEAR(c.points[0].y, 0.1f, 0.02f);
    // The floor's copy is mirrored: the normal and the relative velocity change sign. Relative
    // velocity is the listener's own velocity minus the other's, so the floor sees a positive y.
    const Collision2D& f = Log(floor).collisions.at(0);
    EXPECT_NEAR(f.normal.y, -1, 1e-4);
    EXPECT_GT(f.relativeVelocity.y, 3.f);
    // At rest on the top face; the transform follows the body.
    EXPECT_NEAR(ball->transform.position().y, 0.35f, 0.02f);
}

TEST_F(Contacts, TriggerReportsEnterThenStayEveryStepThenExit) {
    // Without gravity the speed stays at 5, which makes the overlap time exact. The ball touches
    // the zone at y 0.5 and leaves it at y -0.5.
    physics->SetGravity({0, 0});
    GameObject* zone = Box("Zone", {0, 0}, {4, 0.5f}, true);
    GameObject* ball = Ball({0, 1}, 0.25f, {.velocity = {0, -5}});
    Steps(40); // 4 world units at 5 u/s: through and out

    auto folded = Log(ball).Folded();
    // One step of tolerance allows for the overlap beginning or ending right at a step boundary.
    EXPECT_EQ(Join(folded), "TriggerEnter:Zone, TriggerStay:Zone, TriggerExit:Zone");
    // Overlap lasts (0.5 + 0.5) / 5 = 0.2 s = 10 steps: one enter step, then stays.
    EXPECT_NEAR(Log(ball).Count("TriggerStay:Zone"), 9, 1);
    EXPECT_EQ(Join(Log(zone).Folded()), "TriggerEnter:GlassBall, TriggerStay:GlassBall, TriggerExit:GlassBall");
    EXPECT_EQ(Log(zone).Count("TriggerStay:GlassBall"), Log(ball).Count("TriggerStay:Zone"));
    EXPECT_NEAR(Body(ball).velocity().y, -5, 1e-4); // a sensor never pushes
}

// The boxes overlap and one is a trigger, yet with no moving body on either side no contact is
// made. Code that needs such pairs has to use the overlap queries.
TEST_F(Contacts, TwoStaticBodiesNeverReportAContact) {
    GameObject* a = Box("A", {0, 0}, {2, 2});
    GameObject* b = Box("B", {0.5f, 0}, {2, 2}, true);
    Steps(3);
    EXPECT_TRUE(Log(a).lines.empty());
    EXPECT_TRUE(Log(b).lines.empty());
}

TEST_F(Contacts, KinematicBodyMovedByTweenPushesBallByVelocity) {
    physics->SetGravity({0, 0});
    GameObject* paddle = Box("Paddle", {-2, 0}, {0.2f, 2});
    paddle->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    GameObject* ball = Ball({0, 0});
    // Going from x -2 to 2 in one second gives 4 u/s. The paddle's half width 0.1 plus the radius
    // 0.25 puts first touch at x -0.35, after about 0.41 s, so 25 frames of 0.02 s are enough to
    // see the hit.
    Tween::MoveX(paddle, 2, {.duration = 1});
    // Frames at the physics rate, so that each step sees one frame of the tween.
    Frames(25, kDt); // half a second: the paddle has swept past x = -0.35

    EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:Paddle");
    const Collision2D& c = Log(ball).collisions.at(0);
    // The ball is at rest when hit, so its own velocity minus the paddle's is 0 - 4 = -4.
    EXPECT_NEAR(c.relativeVelocity.x, -4, 0.2f); // the paddle moves at 4 u/s
    EXPECT_NEAR(Body(paddle).velocity().x, 4, 0.2f);
    // The tween writes only the transform. The ball gains speed because the body is given a
    // matching velocity; a body merely teleported to each new place would have none to pass on.
    EXPECT_GT(Body(ball).velocity().x, 3.f);
    // Pushed ahead of the paddle's body (which reaches the transform during the next step), not overlapped.
    EXPECT_GT(ball->transform.position().x, Body(paddle).position().x + 0.33f);
    // Brings the total to 65 frames, or 1.3 s, past the end of the one-second tween. The body's
    // velocity has to drop back to zero then, or it would drift on beyond the target.
    Frames(40, kDt);
    // The tween ended at x 2; the body reached it and stopped there.
    EXPECT_NEAR(Body(paddle).position().x, 2, 1e-3);
    EXPECT_NEAR(Body(paddle).velocity().x, 0, 1e-3);
}

// At 90 u/s the ball covers 1.8 units per step, far more than the floor's thickness of 0.02. From
// y 3 it would be at 1.2 and then -0.6, so without a sweep no step ends in contact. After ten
// steps, a y above 0 means it was stopped.
TEST_F(Contacts, BulletBallDoesNotTunnelThroughThinFloors) {
    struct Row {
        const char* what;
        bool floorIsDynamic;
        bool bullet;
        bool stops;
    };
    const Row rows[] = {
        {"static floor, bullet ball", false, true, true},
        {"static floor, plain ball", false, false, true}, // Box2D sweeps against statics anyway
        {"loose plank, bullet ball", true, true, true},
        {"loose plank, plain ball", true, false, false}, // what the bullet flag is for
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        World w;
        Physics& p = Physics::Install(w);
        p.SetGravity({0, 0});
        GameObject* floor = w.CreateObject("Floor");
        floor->tag = "Floor";
        // The large mass keeps the plank nearly in place when hit, and zero gravity scale keeps it
        // at y 0, so the ball's sign of y stays a valid test.
        if (r.floorIsDynamic) floor->AddComponent<Rigidbody2D>(Rigidbody2DDef{.gravityScale = 0, .mass = 1000});
        floor->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {6, 0.02f}});
        GameObject* ball = w.CreateObject("Ball");
        ball->transform.localPosition = {0, 3, 0};
        ball->AddComponent<Rigidbody2D>(Rigidbody2DDef{.velocity = {0, -90}, .isBullet = r.bullet});
        ball->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.1f});
        for (int i = 0; i < 10; ++i) p.Step(0.02f);
        EXPECT_EQ(ball->transform.position().y > 0, r.stops) << "ball y " << ball->transform.position().y;
    }
}

// Both listeners destroy the other side on enter, so the second delivery of the same contact would
// involve an object already marked for destruction. Delivery has to notice this between the two
// callbacks.
TEST_F(Contacts, DestroyingTheOtherObjectInsideACallbackIsSafe) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    int enters = 0;
    for (GameObject* o : {floor, ball})
        Log(o).onCollisionEnter = [&](const Collision2D& c) {
            ++enters;
            world.Destroy(c.gameObject());
        };
    Handle<GameObject> floorH(floor), ballH(ball);
    // Frames is used because destroys are carried out by the world's step; the handles below would
    // not go empty from physics steps alone.
    Frames(60);
    // Whichever side heard first destroyed the other; the other heard nothing.
    EXPECT_EQ(enters, 1);
    // Exactly one handle may still be live. Which one depends on delivery order, which the test
    // leaves open.
    EXPECT_NE(static_cast<bool>(floorH), static_cast<bool>(ballH));
}

TEST_F(Contacts, SurvivorHearsTheExitOfADestroyedObjectWithItsLastTag) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    Frames(60);
    ASSERT_EQ(Log(floor).Count("CollisionEnter:GlassBall"), 1);
    // The exit is delivered during later steps, when the ball no longer exists. The tag therefore
    // has to be remembered from the time of contact, while gameObject() yields null; listeners
    // must check it before use.
    world.Destroy(ball);
    Frames(3);
    EXPECT_EQ(Join(Log(floor).lines), "CollisionEnter:GlassBall, CollisionExit:GlassBall");
    EXPECT_EQ(Log(floor).exits.at(0).gameObject(), nullptr);
}

TEST_F(Contacts, ListenerThatThrowsIsLoggedAndOthersStillHear) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    // The log records its line before calling this hook, so the throw leaves the callback itself
    // and reaches the code that delivers contacts. That code must catch it per listener, or the
    // floor could miss its own enter.
    Log(ball).onCollisionEnter = [](const Collision2D&) { throw std::runtime_error("boom"); };
    LogCapture captured;
    Steps(60);
    EXPECT_TRUE(captured.Contains("OnCollisionEnter2D"));
    EXPECT_EQ(Log(floor).Count("CollisionEnter:GlassBall"), 1);
}

TEST_F(Contacts, DisabledListenerHearsNothing) {
    Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    // Disables the listener, not the collider, so the ball still lands but its callbacks are not
    // called.
    Log(ball).SetEnabled(false);
    Steps(60);
    EXPECT_TRUE(Log(ball).lines.empty());
}

// ---- overlap queries --------------------------------------------------------

using Overlaps = PhysicsScene;

// A spans x -1 to 1 and B spans 0.5 to 2.5, so they share a strip. The result also shows that a
// query leaves out the collider it was asked about.
TEST_F(Overlaps, FindsOverlappingStaticBoxesThatBox2DIgnores) {
    GameObject* a = Box("A", {0, 0}, {2, 2});
    GameObject* b = Box("B", {1.5f, 0}, {2, 2});
    Box("Far", {10, 0}, {2, 2});
    auto found = physics->OverlapCollider(*a->GetComponent<Collider2D>());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject(), b);
}

TEST_F(Overlaps, BoxAndCircleQueries) {
    Box("Solid", {0, 0}, {2, 2});
    Box("Sensor", {3, 0}, {2, 2}, true);
    struct Row {
        const char* what;
        bool circle;
        Vec2 center;
        float sizeOrRadius;
        float degrees;
        bool includeTriggers;
        size_t expected;
    };
    // The solid spans x -1 to 1 and the sensor 2 to 4, leaving a gap from 1 to 2. A 1.5 box
    // centred at 1.5 covers 0.75 to 2.25 and meets both; a 0.8 box covers 1.1 to 1.9 and meets
    // neither. The turned 1.6 box reaches 1.13 along each axis, and the corners at (1, 1) and (2,
    // 1) lie within it since 0.5 + 0.5 is less. Zero and negative sizes find nothing, even centred
    // inside the solid.
    const Row rows[] = {
        {"box over both", false, {1.5f, 0}, 1.5f, 0, true, 2},
        {"box over both, solids only", false, {1.5f, 0}, 1.5f, 0, false, 1},
        {"box in the gap", false, {1.5f, 0}, 0.8f, 0, true, 0},
        {"rotated box reaching both corners", false, {1.5f, 1.5f}, 1.6f, 45, true, 2},
        {"circle in the gap", true, {1.5f, 0}, 0.4f, 0, true, 0},
        {"circle touching the solid", true, {1.5f, 0}, 0.6f, 0, true, 2},
        {"zero-sized box", false, {0, 0}, 0, 0, true, 0},
        {"negative radius", true, {0, 0}, -1, 0, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto found = r.circle ? physics->OverlapCircle(r.center, r.sizeOrRadius, r.includeTriggers)
                              : physics->OverlapBox(r.center, {r.sizeOrRadius, r.sizeOrRadius}, r.degrees,
                                                    r.includeTriggers);
        EXPECT_EQ(found.size(), r.expected);
    }
}

TEST_F(Overlaps, FollowsAStaticColliderMovedWithItsParent) {
    // The clean-up trigger under the level and a floor brought down by the world scroll.
    GameObject* cleanUp = Box("DestroyPoint", {0, -5}, {20, 1}, true);
    GameObject* scroll = Object("World", {0, 0});
    Box("Floor", {0, 0}, {6, 0.2f}, false, scroll);
    Steps(1);
    EXPECT_TRUE(physics->OverlapCollider(*cleanUp->GetComponent<Collider2D>()).empty());
    scroll->transform.localPosition.y = -5;
    // Only the parent's local position was written, so a step is needed to carry the change into
    // the floor's body before the query can see it.
    Steps(1);
    auto found = physics->OverlapCollider(*cleanUp->GetComponent<Collider2D>());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject()->tag, "Floor");
}

TEST_F(Overlaps, DisabledColliderIsNotFound) {
    GameObject* a = Box("A", {0, 0}, {2, 2});
    GameObject* b = Box("B", {1, 0}, {2, 2});
    b->GetComponent<Collider2D>()->SetEnabled(false);
    // Checked from both sides: a disabled collider is not found by others, and a query made with
    // it finds nothing.
    EXPECT_TRUE(physics->OverlapCollider(*a->GetComponent<Collider2D>()).empty());
    EXPECT_TRUE(physics->OverlapCollider(*b->GetComponent<Collider2D>()).empty());
}

// ---- stepping -----------------------------------------------------------------

using Stepping = PhysicsScene;

// For scale 1 the stepped sum is 9.81 * 0.0004 * 1275 = 5.003, against 4.905 from the continuous
// formula. The first check is tight and pins the integration order; the second allows for that
// gap, which grows with the scale.
TEST_F(Stepping, GravityTimesScaleMatchesFallDistance) {
    const float scales[] = {1, 2, 6, 0, -1};
    const int n = 50; // one second
    for (float s : scales) {
        SCOPED_TRACE("gravity scale " + std::to_string(s));
        GameObject* ball = Ball({0, 0}, 0.25f, {.gravityScale = s});
        Steps(n);
        // Box2D integrates velocity first: y_n = g s dt^2 n (n + 1) / 2.
        float expected = -9.81f * s * kDt * kDt * n * (n + 1) / 2;
        EXPECT_NEAR(ball->transform.position().y, expected, 1e-3f);
        EXPECT_NEAR(ball->transform.position().y, -0.5f * 9.81f * s, 0.03f * std::fabs(s) * 9.81f + 1e-4f);
        EXPECT_NEAR(Body(ball).velocity().y, -9.81f * s, 1e-3f);
        world.Clear();
    }
}

TEST_F(Stepping, FixedStepsPerFrameComeFromTheAccumulator) {
    struct Row {
        const char* what;
        float frame;
        int frames;
        int64_t steps;
    };
    // Time left over is carried to the next frame: frames of 0.05 s run 2, 3, 2, 3 steps, making
    // 10. Three frames of 0.005 s collect 0.015, short of one step. A one-second frame holds 50
    // steps but runs 8, which bounds the work a single long frame can cause.
    const Row rows[] = {
        {"60 Hz frames, one second", 1.f / 60, 60, 50},
        {"50 Hz frames", 0.02f, 10, 10},
        {"slow frames of 0.05 s", 0.05f, 4, 10},
        {"frames shorter than a step", 0.005f, 3, 0},
        {"a one-second hitch is capped", 1.f, 1, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A new World for each row starts both the step count and the carried-over time at zero.
        World w;
        Physics& p = Physics::Install(w);
        for (int i = 0; i < r.frames; ++i) w.Step(r.frame);
        EXPECT_EQ(p.StepCount(), r.steps);
    }
}

TEST_F(Stepping, InstallIsOncePerWorldAndJoinsWhatIsAlreadyThere) {
    World w;
    GameObject* floor = w.CreateObject("Floor");
    floor->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {4, 0.2f}});
    GameObject* ball = w.CreateObject("Ball");
    ball->transform.localPosition = {0, 1, 0};
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.25f});
    // The objects exist before any physics does, so installing has to pick up components already
    // in the world as well as later ones. A second install returns the same instance instead of
    // replacing it.
    EXPECT_EQ(Physics::Of(&w), nullptr);
    Physics& p = Physics::Install(w);
    EXPECT_EQ(&Physics::Install(w), &p);
    EXPECT_EQ(Physics::Of(&w), &p);
    for (int i = 0; i < 100; ++i) w.Step(0.02f);
    EXPECT_NEAR(ball->transform.position().y, 0.35f, 0.02f);
}

TEST_F(Stepping, ReplacingTheHookEndsThePhysicsAndLeavesComponentsUsable) {
    World w;
    Physics::Install(w);
    GameObject* ball = w.CreateObject("Ball");
    auto* rb = ball->AddComponent<Rigidbody2D>();
    auto* col = ball->AddComponent<CircleCollider2D>();
    ASSERT_TRUE(rb->IsSimulated());
    // The world's step hook keeps the physics alive, so clearing it ends the simulation while the
    // components live on. They must let go of their bodies at that point.
    w.onPhysicsStep = nullptr;
    EXPECT_EQ(Physics::Of(&w), nullptr);
    EXPECT_FALSE(rb->IsSimulated());
    EXPECT_FALSE(col->IsSimulated());
    // With no body behind it, the velocity is kept in the component and read back from there.
    rb->SetVelocity({1, 2});
    EXPECT_EQ(rb->velocity(), (Vec2{1, 2}));
    // Nothing is asserted after this: deactivating the object and stepping the world just have to
    // run without reaching for the physics that is gone.
    ball->SetActive(false);
    w.Step(0.1f);
}

} // namespace
