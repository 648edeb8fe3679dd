/*
 * Gives the ball, cup and hand their shot moves; the functions keep no state of their own, so it
 * lives in the objects passed in. RestIn and Leave are opposites: one makes the ball a static
 * child of the cup, the other hands it back to the world as a dynamic trigger, ready for Throw.
 * PunchCup opens the cup's animation, and AfterThrow times its end through SinkCup, TurnCupBack
 * and SendHandAway. Tweens and the routine outlast the call that starts them, so they hold
 * handles, not raw pointers.
 */
#include "play/BallMoves.h"
#include "core/Look.h"

#include "levels/Tuner.h"
#include "play/PlayerCup.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/EventTrigger.h"

using namespace eng;

void BallMoves::BindShootArea(GameObject* area, std::function<void()> shoot) {
    if (!area) return;
    EventTrigger* et = area->GetComponent<EventTrigger>();
    if (!et) et = area->AddComponent<EventTrigger>();
    et->Clear();
    et->AddPointerDown(std::move(shoot));
}

Routine BallMoves::AfterThrow(Handle<PlayerCup> cup, Handle<GameObject> hand) {
    // Asked again after each wait, because the cup can go or be stopped while the routine is
    // suspended. Started together with PunchCup, the first wait covers its 0.1 s lift and both
    // waits its 0.2 s turn.
    auto runs = [cup] { return cup && !cup->Stop; };
    co_await WaitSeconds(0.1f);

    if (runs()) SinkCup(cup->gameObject(), cup->restLocalY);
    co_await WaitSeconds(0.1f);

    if (runs()) TurnCupBack(cup->gameObject(), cup->ifTilt, cup->ifTiltLeft);
    // Outside the check on purpose of order: the hand leaves even when the cup is gone or stopped.
    SendHandAway(hand.Get());
}

void BallMoves::PunchCup(GameObject* cup, float restLocalY) {
    if (!cup) return;
    Tween::LocalMoveY(cup, restLocalY + 1.5f, {.duration = 0.1f, .ease = Ease::OutSine});
    // The upper bound of the whole-number range is exclusive, so 21 lets 20 be drawn.
    Tween::LocalRotate(cup, static_cast<float>(Random::Range(-20, 21)), {.duration = 0.2f, .ease = Ease::InOutSine});
}

void BallMoves::Leave(GameObject* ball, GameObject* cup) {
    auto* col = ball->GetComponent<CircleCollider2D>();
    auto* rb = ball->GetComponent<Rigidbody2D>();
    if (col) col->SetEnabled(true);
    GameObject* floor = cup ? cup->Parent() : nullptr;
    if (floor && floor->Parent()) {
        ball->SetParent(floor->Parent(), true);
        ball->SetSiblingIndex(floor->SiblingIndex() + 1);
    }
    if (rb) rb->SetBodyType(BodyType::Dynamic);
    if (col) col->SetTrigger(true);
}

void BallMoves::Throw(GameObject* ball, float vx, float vy, float gravityScale) {
    if (auto* rb = ball->GetComponent<Rigidbody2D>()) {
        rb->SetVelocity({vx, vy});
        rb->SetGravityScale(gravityScale);
    }
}

void BallMoves::SinkCup(GameObject* cup, float restLocalY) {
    if (cup) Tween::LocalMoveY(cup, restLocalY, {.duration = 0.6f, .ease = Ease::OutBounce});
}

void BallMoves::TurnCupBack(GameObject* cup, bool ifTilt, bool ifTiltLeft) {
    const float back = ifTilt ? (ifTiltLeft ? Tuner::tileAngle : -Tuner::tileAngle) : 0;
    if (cup) Tween::LocalRotate(cup, back, {.duration = 0.2f, .ease = Ease::InOutSine});
}

void BallMoves::SendHandAway(GameObject* hand) {
    if (!hand) return;
    Handle<GameObject> h(hand);
    // Read before the tween starts, since MoveX changes this position; the callback puts it back
    // once the hand is hidden, so the jump is not seen.
    const Vec3 rest = hand->transform.localPosition;
    Tween::MoveX(hand, 20, {.duration = 0.3f, .ease = Ease::InExpo, .onComplete = [h, rest] {
        if (GameObject* o = h.Get()) {
            o->SetActive(false);
            o->transform.localRotation = -90;
            o->transform.localPosition = rest;
        }
    }});
}

void BallMoves::ShowLucky(World& world, const TemplateRef& text, GameObject* cup) {
    if (!cup) return;
    GameObject* t = SceneLoader::Instantiate(world, text, cup);
    if (!t) return;
    t->transform.localScale = {0, 0, 1};
    Handle<GameObject> h(t);
    Tween::Scale(t, 1, {.duration = 0.7f, .ease = Ease::OutElastic, .onComplete = [h] {
        Look::Fade(h.Get(), 0, {.duration = 0.2f, .ease = Ease::InOutSine, .onComplete = [h] {
            if (GameObject* o = h.Get()) o->SetActive(false);
        }});
    }});
}

void BallMoves::RestIn(GameObject* ball, GameObject* cup, float height) {
    auto* rb = ball->GetComponent<Rigidbody2D>();
    if (rb) rb->SetAngularVelocity(0);
    if (!cup) return;
    const Vec3 c = cup->transform.position();
    // Placed in world coordinates first, then attached to the cup.
    ball->transform.SetPosition({c.x, c.y + height, -1});
    ball->SetParent(cup, true);
    if (rb) rb->SetBodyType(BodyType::Static);
    if (auto* col = ball->GetComponent<CircleCollider2D>()) col->SetEnabled(false);
}

void BallMoves::Kick(GameObject* ball) {
    // At x = -2 the kick goes right with {15, 15}; exactly 0 counts as the right half and goes
    // left.
    if (auto* rb = ball->GetComponent<Rigidbody2D>())
        rb->SetVelocity(ball->transform.position().x < 0 ? Vec2{15, 15} : Vec2{-15, 15});
}
