#include "play/EffectBar.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <string>

using namespace eng;

namespace {
/// Moves `o` by `d` world units along its own y axis.
void MoveAlongOwnY(GameObject* o, float d) {
    const float rad = o->transform.rotation() * 3.14159265f / 180.f;
    Vec3 p = o->transform.position();
    p.x += -std::sin(rad) * d;
    p.y += std::cos(rad) * d;
    o->transform.SetPosition(p);
}

/// The bar's pose before a flash; put back if the flash does not finish.
struct RestGuard {
    Handle<GameObject> bar;
    Vec3 position;
    float rotation = 0;
    Vec3 scale;
    bool finished = false;
    ~RestGuard() {
        GameObject* o = bar.Get();
        if (finished || !o) return;
        Tween::Kill(o);
        o->transform.localPosition = position;
        o->transform.localRotation = rotation;
        o->transform.localScale = scale;
        o->SetActive(false);
    }
};
} // namespace

float EffectBar::Height() const {
    if (layoutHeight > 0) return layoutHeight;
    if (auto* rt = gameObject()->GetComponent<RectTransform>()) return rt->Size().y;
    return 0;
}

Routine EffectBar::EffectAni() { return Ani(aniSoeed, 1, -100); }
Routine EffectBar::EffectAniSlow() { return Ani(2 * aniSoeed, 2, -50); }

Routine EffectBar::Ani(float time, float scaleY, float moveDivisor) {
    GameObject* bar = gameObject();
    Handle<GameObject> h(bar);
    const float move = Height() / moveDivisor;
    RestGuard rest{.bar = h, .position = bar->transform.localPosition, .rotation = bar->transform.localRotation,
                   .scale = bar->transform.localScale};

    bar->SetActive(true);
    Tween::ScaleY(bar, scaleY, {.duration = time, .ease = Ease::OutSine});
    co_await WaitSeconds(time);

    if (!h) co_return;
    bar->transform.localRotation += 180;
    MoveAlongOwnY(bar, move);
    Tween::ScaleY(bar, 0, {.duration = time, .ease = Ease::InSine});
    co_await WaitSeconds(time);

    if (!h) co_return;
    bar->SetActive(false);
    bar->transform.localRotation += 180;
    MoveAlongOwnY(bar, move);
    // Two half turns and two moves along the turned axis cancel out; put the
    // exact rest pose back so rounding never drifts a bar flashed many times.
    bar->transform.localPosition = rest.position;
    bar->transform.localRotation = rest.rotation;
    rest.finished = true;
}

void EffectBar::Flash(GameObject* bar, Behaviour* host, bool slow) {
    auto* fx = bar ? bar->GetComponent<EffectBar>() : nullptr;
    if (!fx || !host) {
        if (bar && !fx) Log::Warning("[EffectBar] " + bar->name + " has no EffectBar");
        return;
    }
    const std::string name = "EffectAni:" + std::to_string(reinterpret_cast<uintptr_t>(bar));
    host->StopRoutine(name);
    host->StartRoutine(name, slow ? fx->EffectAniSlow() : fx->EffectAni());
}
