/*
 * Shrinks bubble and gift together over half a second and hands the balloon to GiftPlacer.
 */
#include "endless/Spring.h"

#include "endless/GiftPlacer.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Collider2D.h"

using namespace eng;

void Spring::shrink() {
    const TweenDef away{.duration = 0.5f, .ease = Ease::InBack};
    if (GameObject* b = Bubble.Get()) Tween::Scale(b, 0, away);
    // Off at once: a shrinking gift must not start a ride.
    if (auto* c = gameObject()->GetComponent<Collider2D>()) c->SetEnabled(false);
    Tween::Scale(gameObject(), 0, away);
    GiftPlacer::ShrinkAway(gameObject(), BalloonImage[0].Get());
}
