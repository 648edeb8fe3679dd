#include "play/WindZoneScript.h"

#include "play/GlassBall.h"
#include "core/GameScene.h"
#include "platform/physics/Rigidbody2D.h"

void WindZoneScript::OnTriggerStay2D(const eng::Collider2DRef& other) {
    if (!other.CompareTag("GlassBall")) return;
    eng::GameObject* o = other.gameObject();
    if (!o) return;
    // Endless mode brings its own ball; its rest and ride flags join here when it lands.
    if (GameScene::isInLevelMode) {
        auto* ball = o->GetComponent<GlassBall>();
        if (!ball || ball->inCup) return;
    }
    auto* rb = other.attachedRigidbody();
    if (!rb) return;
    eng::Vec2 v = rb->velocity();
    rb->SetVelocity({v.x + (toLeft ? -kPushPerStep : kPushPerStep), v.y});
}
