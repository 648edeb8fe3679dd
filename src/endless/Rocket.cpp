#include "endless/Rocket.h"

#include "endless/GiftPlacer.h"
#include "platform/anim/Tween.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider2D.h"

using namespace eng;

namespace {
constexpr float kLayout = 100; // layout units per world unit

// Flames move to heights fixed from their base, so no leg builds on where
// the one before happened to stop.
void FlameTo(GameObject* flame, float y, float time, Ease ease = Ease::InOutSine) {
    if (!flame) return;
    Tween::Kill(flame);
    Tween::LocalMoveY(flame, y, {.duration = time, .ease = ease});
}
} // namespace

void Rocket::Awake() {
    if (ParticleSystem* s = Smoke.Get()) s->Stop(true);
}

void Rocket::shrink() {
    if (auto* c = gameObject()->GetComponent<Collider2D>()) c->SetEnabled(false);
    const TweenDef away{.duration = 0.5f, .ease = Ease::InBack};
    if (GameObject* b = Bubble.Get()) Tween::Scale(b, 0, away);
    Tween::Scale(gameObject(), 0, away);
    if (GameObject* f = Fire[0].Get()) Tween::Scale(f, 0, away);
    GiftPlacer::ShrinkAway(gameObject(), Fire[1].Get());
}

Routine Rocket::RocketAni() {
    GameObject* f0 = Fire[0].Get();
    GameObject* f1 = Fire[1].Get();
    if (!f0 || !f1) co_return;
    Handle<GameObject> h0(f0), h1(f1);
    // Both flames take the first one's height as their base.
    const float y0 = f0->transform.localPosition.y;
    f0->SetActive(true);
    f1->SetActive(true);
    FlameTo(f0, y0 - 4 / kLayout, 0.1f);
    FlameTo(f1, y0 - 64 / kLayout, 0.1f);
    co_await WaitSeconds(0.1f);
    if (ParticleSystem* s = Smoke.Get()) s->Play();
    for (int i = 0; i < 3; ++i) {
        // Down 60 and up 60 for the first flame, the other way for the second.
        for (float down : {60.f, 0.f}) {
            if (!h0 || !h1) co_return;
            FlameTo(f0, y0 - (4 + down) / kLayout, 0.15f);
            FlameTo(f1, y0 - (64 - down) / kLayout, 0.15f);
            co_await WaitSeconds(0.15f);
        }
    }
    if (!h0 || !h1) co_return;
    // Back to the base on the library's default curve.
    FlameTo(f0, y0, 0.15f, Ease::Linear);
    FlameTo(f1, y0, 0.15f, Ease::Linear);
    co_await WaitSeconds(0.15f);
    if (!h0 || !h1) co_return;
    f0->SetActive(false);
    f1->SetActive(false);
    if (ParticleSystem* s = Smoke.Get()) s->Stop();
}
