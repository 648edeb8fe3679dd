/*
 * Runs bodies in a small physics scene and checks the two-way link between a body and its object's
 * transform. Code sets velocities, forces, types or transforms, Steps(n) advances the world, and
 * the asserts then read both sides. The expected figures rest on a step of 0.02 s, so 50 steps at
 * 1 unit per second cover 1 unit. Changes made between steps show in positions only after the next
 * Steps call.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

using namespace eng;
using physicstest::Join;
using physicstest::PhysicsScene;

namespace {

using Bodies = PhysicsScene;

// Names match exactly, case included; an unknown or empty name gives nullopt instead of a default
// type.
TEST(BodyType, ParsesSceneNames) {
    EXPECT_EQ(ParseBodyType("Static"), BodyType::Static);
    EXPECT_EQ(ParseBodyType("Kinematic"), BodyType::Kinematic);
    EXPECT_EQ(ParseBodyType("Dynamic"), BodyType::Dynamic);
    EXPECT_EQ(ParseBodyType("dynamic"), std::nullopt);
    EXPECT_EQ(ParseBodyType(""), std::nullopt);
}

TEST_F(Bodies, DynamicBodyWritesBackToItsTransformUnderAMovedParent) {
    physics->SetGravity({0, 0});
    GameObject* parent = Object("World", {10, 0});
    // With the parent turned by 90 degrees, world motion along x is motion along y in the ball's
    // local space. The write-back has to go through the parent's inverse, or the ball would not
    // end at 10 + 1 = 11.
    parent->transform.localRotation = 90;
    GameObject* ball = Ball({0, 0}, 0.25f, {.velocity = {1, 0}});
    ball->SetParent(parent, false);
    Body(ball).SetEnabled(false); // rejoin at the new place
    Body(ball).SetEnabled(true);
    Steps(50);
    EXPECT_NEAR(ball->transform.position().x, 11, 1e-3);
    EXPECT_NEAR(ball->transform.position().y, 0, 1e-3);
    // The parent scrolls down: the ball goes with it and keeps its velocity.
    parent->transform.localPosition.y -= 5;
    // One more step adds 1 * 0.02 to x, giving 11.02, while y takes the whole -5 of the parent.
    Steps(1);
    EXPECT_NEAR(ball->transform.position().y, -5, 1e-3);
    EXPECT_NEAR(ball->transform.position().x, 11.02f, 1e-3);
    EXPECT_NEAR(Body(ball).velocity().x, 1, 1e-5);
}

TEST_F(Bodies, ObjectMovedByCodeTeleportsTheBody) {
    // With no gravity, one step after the jump adds 3 * 0.02 = 0.06 to y, hence 4.06: the teleport
    // keeps the velocity.
    GameObject* ball = Ball({0, 0}, 0.25f, {.gravityScale = 0, .velocity = {0, 3}});
    Steps(1);
    ball->transform.SetPosition({4, 4, -1});
    Steps(1);
    EXPECT_NEAR(Body(ball).position().x, 4, 1e-4);
    EXPECT_NEAR(Body(ball).position().y, 4.06f, 1e-4);
    EXPECT_EQ(ball->transform.position().z, -1); // depth is not physics
}

TEST_F(Bodies, BodyTypeSwitchesAtRunTime) {
    // The ball put to rest in a cup (static) and shot again (dynamic).
    GameObject* ball = Ball({0, 0}, 0.25f, {.velocity = {0, 5}});
    Rigidbody2D& rb = Body(ball);
    Steps(5);
    rb.SetBodyType(BodyType::Static);
    EXPECT_EQ(rb.velocity(), (Vec2{0, 0}));
    ball->transform.SetPosition({1, 1, 0});
    Steps(10);
    EXPECT_NEAR(ball->transform.position().y, 1, 1e-5);
    EXPECT_NEAR(rb.position().x, 1, 1e-5); // a static body follows its transform
    rb.SetBodyType(BodyType::Dynamic);
    // The switch to static cleared the velocity, so it is set again here; 10 steps at 10 units per
    // second then lift the ball from 1 to 3.
    rb.SetVelocity({0, 10});
    rb.SetGravityScale(0);
    Steps(10);
    EXPECT_NEAR(ball->transform.position().y, 3, 1e-3);
}

TEST_F(Bodies, NotSimulatedBodyNeitherMovesNorTouches) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    Body(ball).SetSimulated(false);
    Steps(50);
    EXPECT_EQ(ball->transform.position().y, 1);
    // A ride carries it by its transform meanwhile.
    ball->transform.SetPosition({0, 0.5f, 0});
    Body(ball).SetSimulated(true);
    // The floor's top is at 0.1, so a ball of radius 0.25 comes to rest with its centre near 0.35.
    // The log holds a single enter, so the time spent not simulated reported no contact.
    Body(ball).SetVelocity({0, -1});
    Steps(50);
    EXPECT_EQ(Join(Log(floor).lines), "CollisionEnter:GlassBall");
    EXPECT_NEAR(ball->transform.position().y, 0.35f, 0.02f);
}

TEST_F(Bodies, ForcesImpulsesAndMass) {
    physics->SetGravity({0, 0});
    GameObject* ball = Ball({0, 0}, 0.25f, {.mass = 2});
    Rigidbody2D& rb = Body(ball);
    EXPECT_NEAR(rb.mass(), 2, 1e-5);
    rb.AddImpulse({4, 0});
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5); // 4 N·s / 2 kg
    rb.AddForce({0, 100});                  // one step: dv = F / m * dt = 1
    // The second step shows that a force acts for one step only: 100 / 2 * 0.02 = 1, and it would
    // be 2 if the force were kept.
    Steps(2);
    EXPECT_NEAR(rb.velocity().y, 1, 1e-4);
    rb.SetUseAutoMass(true);                // density 1 over a circle of radius 0.25
    EXPECT_NEAR(rb.mass(), 3.14159f * 0.0625f, 1e-4);
    // A mass set while auto mass is on does not show yet, but it is remembered and returns once
    // auto mass is off.
    rb.SetMass(5);
    EXPECT_NEAR(rb.mass(), 3.14159f * 0.0625f, 1e-4);
    rb.SetUseAutoMass(false);
    EXPECT_NEAR(rb.mass(), 5, 1e-5);
}

TEST_F(Bodies, AngularVelocityIsDegreesAndFixedRotationHoldsTheAngle) {
    physics->SetGravity({0, 0});
    // Drag is off so that 90 degrees per second for one second gives exactly a quarter turn.
    GameObject* ball = Ball({0, 0}, 0.25f, {.angularDrag = 0});
    Body(ball).SetAngularVelocity(90);
    Steps(50);
    EXPECT_NEAR(ball->transform.rotation(), 90, 0.01f);
    EXPECT_NEAR(Body(ball).angularVelocity(), 90, 1e-3);
    Body(ball).SetFixedRotation(true);
    Body(ball).AddImpulse({1, 0});
    Steps(5);
    EXPECT_NEAR(ball->transform.rotation(), 90, 0.01f);
    EXPECT_EQ(Body(ball).angularVelocity(), 0);
}

TEST_F(Bodies, MovePositionReachesTheTargetByVelocity) {
    physics->SetGravity({0, 0});
    GameObject* paddle = Box("Paddle", {0, 0}, {0.2f, 2});
    auto* rb = paddle->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    GameObject* ball = Ball({0.5f, 0});
    // Each step has to cover 0.1 in 0.02 s, so the body reports a velocity of 5. The paddle's half
    // width is 0.1 and the ball's near edge is at 0.25, so they meet early in the loop and stay in
    // one contact.
    for (int i = 1; i <= 10; ++i) {
        rb->MovePosition({0.1f * i, 0});
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform.position().x, 1, 1e-4); // the transform follows a moved kinematic body
    EXPECT_NEAR(rb->velocity().x, 5, 1e-3);
    EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:Paddle");
    // A dynamic body moved this way goes on with its own velocity afterwards.
    Body(ball).SetVelocity({0, 1});
    Vec2 target = ball->transform.position().xy() + Vec2{0.5f, 0};
    // The 0.5 is covered within one step, and the speed needed for it must not remain in x
    // afterwards.
    Body(ball).MovePosition(target);
    Steps(1);
    EXPECT_NEAR(ball->transform.position().x, target.x, 1e-3);
    EXPECT_NEAR(Body(ball).velocity().y, 1, 1e-4);
    EXPECT_NEAR(Body(ball).velocity().x, 0, 1e-4);
}

TEST_F(Bodies, KinematicBodyJumpsWhenItsTransformJumpsTooFar) {
    GameObject* cup = Object("Cup", {0, 0});
    auto* rb = cup->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    // Followed by velocity, this jump would mean 30 / 0.02 = 1500 units per second; the body is
    // placed there instead, with no velocity left to push others.
    cup->transform.localPosition.x = 30;
    Steps(1);
    EXPECT_NEAR(rb->position().x, 30, 1e-4);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
}

TEST_F(Bodies, DeactivationKeepsTheMotionForLater) {
    physics->SetGravity({0, 0});
    GameObject* ball = Ball({0, 0}, 0.25f, {.velocity = {2, 0}});
    Steps(5);
    ball->SetActive(false);
    EXPECT_FALSE(Body(ball).IsSimulated());
    EXPECT_FALSE(ball->GetComponent<Collider2D>()->IsSimulated());
    // These steps pass while the ball is inactive and add nothing: 5 + 5 active steps at 2 * 0.02
    // give 0.4.
    Steps(5);
    ball->SetActive(true);
    Steps(5);
    EXPECT_NEAR(ball->transform.position().x, 0.4f, 1e-4);
}

} // namespace
