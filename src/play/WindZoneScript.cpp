/*
 * Pushes a ball sideways for as long as it stays in the trigger. The game mode decides which ball
 * component is looked for and which of its states exempt it.
 */
#include "play/WindZoneScript.h"

#include "endless/GlassBallInfinity.h"
#include "play/GlassBall.h"
#include "core/GameScene.h"
#include "platform/physics/Rigidbody2D.h"

void WindZoneScript::OnTriggerStay2D(const eng::Collider2DRef& other) {
    if (!other.CompareTag("GlassBall")) return;
    eng::GameObject* o = other.gameObject();
    if (!o) return;
    if (GameScene::isInLevelMode) {
        auto* ball = o->GetComponent<GlassBall>();
        if (!ball || ball->inCup) return;
    } else {
        // The endless ball is not pushed while it rests or rides.
        auto* ball = o->GetComponent<GlassBallInfinity>();
        if (!ball || ball->inCup || ball->fly) return;
    }
    auto* rb = other.attachedRigidbody();
    if (!rb) return;
    eng::Vec2 v = rb->velocity();
    // The push adds up: four steps to the right raise x by 2, while y stays as it was.
    rb->SetVelocity({v.x + (toLeft ? -kPushPerStep : kPushPerStep), v.y});
}
