#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

using namespace eng;
using physicstest::Join;
using physicstest::PhysicsScene;

namespace {

using Colliders = PhysicsScene;

TEST_F(Colliders, SwitchingSolidToTriggerReportsTheNextContactAsATrigger) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    GameObject* ball = Ball({0, 1});
    Steps(60);
    ASSERT_EQ(Join(Log(ball).lines), "CollisionEnter:Floor");
    floor->GetComponent<Collider2D>()->SetTrigger(true);
    Steps(2);
    EXPECT_EQ(Join(Log(ball).Folded()), "CollisionEnter:Floor, CollisionExit:Floor, TriggerEnter:Floor, TriggerStay:Floor");
    EXPECT_EQ(Log(floor).Count("TriggerEnter:GlassBall"), 1);
    Steps(30);
    EXPECT_LT(ball->transform.position().y, -0.5f); // falls through the sensor
    EXPECT_EQ(Log(ball).lines.back(), "TriggerExit:Floor");
}

TEST_F(Colliders, TriggerBallTurnedSolidLandsOnTheNextFloor) {
    // The shot: a rising trigger ball passes a floor, turns solid and lands on it.
    GameObject* floor = Box("Floor", {0, 2}, {4, 0.2f});
    GameObject* ball = Ball({0, 0}, 0.25f, {.velocity = {0, 10}});
    auto* col = ball->GetComponent<Collider2D>();
    col->SetTrigger(true);
    Steps(15); // up past the floor (peak near 5.1)
    ASSERT_GT(ball->transform.position().y, 2.5f);
    EXPECT_EQ(Join(Log(ball).Folded()), "TriggerEnter:Floor, TriggerStay:Floor, TriggerExit:Floor");
    col->SetTrigger(false);
    Log(ball).lines.clear();
    Steps(100);
    EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:Floor");
    EXPECT_NEAR(ball->transform.position().y, 2.35f, 0.02f);
    EXPECT_EQ(Log(floor).Count("CollisionEnter:GlassBall"), 1);
}

TEST_F(Colliders, LeavingTheSimulationEndsContactsAndLetsTheBallFall) {
    struct Row {
        const char* what;
        std::function<void(GameObject* floor)> leave;
    };
    const Row rows[] = {
        {"collider disabled", [](GameObject* f) { f->GetComponent<Collider2D>()->SetEnabled(false); }},
        {"object deactivated", [](GameObject* f) { f->SetActive(false); }},
        {"parent deactivated", [](GameObject* f) { f->Parent()->SetActive(false); }},
        {"collider destroyed", [](GameObject* f) { f->world()->Destroy(f->GetComponent<Collider2D>()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        world.Clear();
        GameObject* holder = Object("Holder", {0, 0});
        GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f}, false, holder);
        GameObject* ball = Ball({0, 1});
        Frames(60);
        ASSERT_EQ(Join(Log(ball).lines), "CollisionEnter:Floor");
        r.leave(floor);
        Frames(30);
        EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:Floor, CollisionExit:Floor");
        EXPECT_LT(ball->transform.position().y, -0.5f);
    }
}

TEST_F(Colliders, ReenabledColliderIsFoundAgain) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    auto* col = floor->GetComponent<Collider2D>();
    col->SetEnabled(false);
    EXPECT_FALSE(col->IsSimulated());
    GameObject* ball = Ball({0, 1});
    Steps(10);
    col->SetEnabled(true);
    EXPECT_TRUE(col->IsSimulated());
    Steps(60);
    EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:Floor");
}

TEST_F(Colliders, ChildCollidersArePartsOfTheParentBody) {
    // A cup: a kinematic body with a bottom and two rims as child colliders.
    GameObject* cup = Object("Cup", {0, 0});
    auto* cupBody = cup->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    cup->AddComponent<physicstest::ContactLog>();
    GameObject* bottom = Box("CupButtom", {0, 0}, {1, 0.1f}, false, cup);
    GameObject* left = Box("CupEdge", {-0.5f, 0.4f}, {0.1f, 0.8f}, false, cup);
    GameObject* ball = Ball({0, 1.5f});
    EXPECT_EQ(bottom->GetComponent<Collider2D>()->attachedRigidbody(), cupBody);
    EXPECT_EQ(left->GetComponent<Collider2D>()->attachedRigidbody(), cupBody);
    Steps(60);
    ASSERT_EQ(Join(Log(ball).lines), "CollisionEnter:CupButtom");
    EXPECT_EQ(Log(ball).collisions[0].gameObject()->Parent(), cup);
    EXPECT_EQ(Log(ball).collisions[0].other.attachedRigidbody(), cupBody);
    // The part's object and the body's object both hear it.
    EXPECT_EQ(Join(Log(bottom).lines), "CollisionEnter:GlassBall");
    EXPECT_EQ(Join(Log(cup).lines), "CollisionEnter:GlassBall");
    // The cup sweeps: the parts move with its body and carry the ball along.
    for (int i = 0; i < 25; ++i) {
        cup->transform.localPosition.x += 0.04f; // 2 u/s
        Steps(1);
    }
    EXPECT_NEAR(bottom->GetComponent<Collider2D>()->attachedRigidbody()->position().x, 1, 1e-3);
    EXPECT_GT(ball->transform.position().x, 0.5f);
    EXPECT_EQ(Log(ball).Count("CollisionExit:CupButtom"), 0);
}

TEST_F(Colliders, PartsFallBackToStaticBodiesWhenTheirBodyGoes) {
    GameObject* cup = Object("Cup", {0, 0});
    auto* cupBody = cup->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    GameObject* bottom = Box("CupButtom", {0, 0}, {1, 0.1f}, false, cup);
    auto* col = bottom->GetComponent<Collider2D>();
    ASSERT_EQ(col->attachedRigidbody(), cupBody);
    cupBody->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_TRUE(col->IsSimulated());
    GameObject* ball = Ball({0, 1});
    Steps(60);
    EXPECT_EQ(Join(Log(ball).lines), "CollisionEnter:CupButtom");
    cupBody->SetEnabled(true);
    EXPECT_EQ(col->attachedRigidbody(), cupBody);
}

// The carrier of a collider is looked up once and kept; each way its answer
// can change must be seen at the next step.
TEST_F(Colliders, TheCarryingBodyIsFoundAgainWhenTheHierarchyOrTheBodiesChange) {
    GameObject* cup = Object("Cup", {3, 0});
    auto* cupBody = cup->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    GameObject* holder = Object("Holder", {0, 0});
    GameObject* part = Box("Part", {0, 0}, {1, 0.1f}, false, holder);
    auto* col = part->GetComponent<Collider2D>();
    Steps(1);
    ASSERT_EQ(col->attachedRigidbody(), nullptr);

    // Re-parenting an ancestor under the cup makes the part one of the cup's.
    holder->SetParent(cup, false);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), cupBody);
    cup->transform.localPosition.x = 3.2f;
    Steps(1);
    EXPECT_NEAR(cupBody->position().x, 3.2f, 1e-4);
    EXPECT_EQ(physics->OverlapCircle({3.2f, 0}, 0.02f).size(), 1u) << "the part follows its new body";

    // A nearer body added on the holder takes the part over; when it goes, the cup has it back.
    auto* holderBody = holder->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = BodyType::Kinematic});
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), holderBody);
    holderBody->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), cupBody);

    // Taken out from under the cup, it is a static body of its own again, where it stands.
    holder->SetParent(nullptr, true);
    Steps(1);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_EQ(physics->OverlapCircle({3.2f, 0}, 0.02f).size(), 1u);
}

// Static colliders that did not move are skipped; every way a pose can change
// from outside (a field written on the object or on any ancestor, a parent
// change) must still move the fixture.
TEST_F(Colliders, AStaticColliderFollowsEveryChangeAboveIt) {
    struct Row {
        const char* what;
        void (*change)(GameObject* top, GameObject* mid, GameObject* floor, GameObject* other);
        Vec2 expected;  // where the floor's centre is now
    };
    const Row rows[] = {
        {"own position", [](GameObject*, GameObject*, GameObject* f, GameObject*) { f->transform.localPosition.y = 1; }, {0, 1}},
        {"grandparent position",
         [](GameObject* t, GameObject*, GameObject*, GameObject*) { t->transform.localPosition.x = 2; }, {2, 0}},
        {"parent rotation", [](GameObject*, GameObject* m, GameObject* f, GameObject*) {
             f->transform.localPosition.x = 1;
             m->transform.localRotation = 90;
         }, {0, 1}},
        {"grandparent scale", [](GameObject* t, GameObject*, GameObject* f, GameObject*) {
             f->transform.localPosition.x = 1;
             t->transform.localScale = {3, 1, 1};
         }, {3, 0}},
        {"new parent", [](GameObject*, GameObject*, GameObject* f, GameObject* o) { f->SetParent(o, false); }, {-4, -4}},
    };
    for (const Row& r : rows) {
        GameObject* top = Object("Top", {0, 0});
        GameObject* mid = Object("Mid", {0, 0}, {}, top);
        GameObject* floor = Box("Floor", {0, 0}, {0.2f, 0.2f}, false, mid);
        GameObject* other = Object("Other", {-4, -4});
        Steps(2);
        ASSERT_EQ(physics->OverlapCircle({0, 0}, 0.01f).size(), 1u) << r.what;
        r.change(top, mid, floor, other);
        Steps(1);
        EXPECT_EQ(physics->OverlapCircle(r.expected, 0.01f).size(), 1u) << r.what;
        if (r.expected.x != 0 || r.expected.y != 0) {
            EXPECT_EQ(physics->OverlapCircle({0, 0}, 0.01f).size(), 0u) << r.what << ": left its old place";
        }
        world.Destroy(top);
        world.Destroy(other);
        Frames(1);
    }
}

TEST_F(Colliders, SizeFollowsWorldScaleAndSetters) {
    GameObject* floor = Box("Floor", {0, 0}, {1, 0.2f});
    floor->transform.localScale = {4, 1, 1};
    Steps(1);
    EXPECT_EQ(physics->OverlapCircle({1.8f, 0}, 0.05f).size(), 1u);
    auto* box = floor->GetComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.2f});
    EXPECT_EQ(physics->OverlapCircle({1.8f, 0}, 0.05f).size(), 0u);
    box->SetOffset({0.45f, 0});
    EXPECT_EQ(physics->OverlapCircle({1.8f, 0}, 0.05f).size(), 1u);
    // Scaled to nothing, it leaves the simulation until it grows again.
    floor->transform.localScale = {0, 1, 1};
    Steps(1);
    EXPECT_FALSE(box->IsSimulated());
    floor->transform.localScale = {1, 1, 1};
    Steps(1);
    EXPECT_TRUE(box->IsSimulated());
}

TEST_F(Colliders, BouncinessMakesTheBallBounce) {
    GameObject* floor = Box("Floor", {0, 0}, {4, 0.2f});
    floor->GetComponent<Collider2D>()->SetMaterial({.friction = 0.4f, .bounciness = 1});
    GameObject* ball = Ball({0, 2});
    float peakAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        if (!Log(ball).collisions.empty()) bounced = true;
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, ball->transform.position().y);
    }
    EXPECT_GT(peakAfterBounce, 1.7f); // nearly the 2 it fell from
}

} // namespace
