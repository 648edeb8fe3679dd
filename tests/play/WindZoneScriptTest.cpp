/*
 * Checks that a wind zone speeds up a flying ball sideways and leaves a ball in a cup alone. The
 * flying case sets the ball's state and body by hand instead of shooting, then compares the gain
 * in velocity with the physics steps that ran.
 */
#include "play/WindZoneScript.h"

#include "PlayScene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"

using play::test::PlayScene;

namespace {
eng::GameObject* ZoneAtBall(PlayScene& s, bool toLeft) {
    eng::GameObject* ball = s.ball().gameObject();
    eng::GameObject* zone = eng::SceneLoader::Instantiate(s.game.world(),
        eng::TemplateRef{toLeft ? "templates/WindZoneLeft" : "templates/WindZoneRight"}, s.ball().World.Get());
    eng::Vec3 p = ball->transform.position();
    zone->transform.SetPosition({0, p.y - 1.8f, 0});
    return zone;
}
} // namespace

TEST(WindZoneScript, PushesAFlyingBallEachPhysicsStep) {
    for (bool toLeft : {false, true}) {
        PlayScene s;
        s.Enter(1);
        eng::GameObject* ball = s.ball().gameObject();
        s.ball().inCup = false;
        ball->SetParent(s.ball().World.Get(), true);
        auto* rb = ball->GetComponent<eng::Rigidbody2D>();
        rb->SetBodyType(eng::BodyType::Dynamic);
        // Without gravity the ball does not drop out of the zone while it is measured.
        rb->SetGravityScale(0);
        auto* col = ball->GetComponent<eng::CircleCollider2D>();
        col->SetEnabled(true);
        col->SetTrigger(true);
        ZoneAtBall(s, toLeft);
        // One frame passes before the starting velocity and step count are read.
        s.game.Frames(1);
        float v0 = rb->velocity().x;
        int64_t steps0 = eng::Physics::Of(&s.game.world())->StepCount();
        s.game.Frames(30);
        int64_t steps = eng::Physics::Of(&s.game.world())->StepCount() - steps0;
        // Each step adds 0.5, so 10 steps to the right give 5; the tolerance allows for one step
        // more or less.
        EXPECT_NEAR(rb->velocity().x - v0, (toLeft ? -0.5f : 0.5f) * steps, 0.51f) << "toLeft " << toLeft;
    }
}

TEST(WindZoneScript, NoPushForABallInACup) {
    PlayScene s;
    s.Enter(1);
    ZoneAtBall(s, false);
    s.game.Frames(30);
    EXPECT_TRUE(s.ball().inCup);
    auto* rb = s.ball().gameObject()->GetComponent<eng::Rigidbody2D>();
    EXPECT_NEAR(rb->velocity().x, 0, 1e-5);
}
