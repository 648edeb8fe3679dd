/*
 * Bobs a star in an endless routine until a falling ball touches it. The touch sets the taken
 * flag, moves the holder under the ball's parent, stops the routine and starts a shrink, whose
 * completion destroys the holder with the star.
 */
#include "endless/ComboStar.h"

#include "platform/anim/Tween.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

using namespace eng;

void ComboStar::Start() { StartRoutine("Float", Float()); }

Routine ComboStar::Float() {
    co_await NextFrame();
    // Ends with the star: its routines stop when it is destroyed.
    while (true) {
        // The two relative moves cancel out, so the star is back at its starting height every 2
        // seconds.
        Tween::LocalMoveY(gameObject(), 0.5f, {.duration = 1.f, .ease = Ease::OutSine, .relative = true});
        co_await WaitSeconds(1);
        Tween::LocalMoveY(gameObject(), -0.5f, {.duration = 1.f, .ease = Ease::OutSine, .relative = true});
        co_await WaitSeconds(1);
    }
}

void ComboStar::OnTriggerEnter2D(const Collider2DRef& other) {
    if (taken || !other.CompareTag("GlassBall")) return;
    Rigidbody2D* rb = other.attachedRigidbody();
    // A vertical speed of exactly 0 is refused as well.
    if (!rb || rb->velocity().y >= 0) return;
    taken = true;
    GameObject* ball = other.gameObject();
    GameObject* holder = gameObject()->Parent();
    if (holder && ball && ball->Parent()) holder->SetParent(ball->Parent(), true);
    StopRoutine("Float");
    // Handles, because star or holder may be destroyed during the 0.2 s shrink.
    Handle<GameObject> star(gameObject());
    Handle<GameObject> h(holder);
    Tween::Scale(gameObject(), 0.f, {.duration = 0.2f, .ease = Ease::OutSine, .onComplete = [star, h] {
        GameObject* s = star.Get();
        if (!s) return;
        World* w = s->world();
        // The holder goes with its star: nothing of a taken star stays behind.
        if (GameObject* holderObj = h.Get()) w->Destroy(holderObj);
        else w->Destroy(s);
    }});
}
