/*
 * Start launches one routine; this component hosts the bar flashes, so they depend on it staying
 * alive and active.
 */
#include "play/EffecttRing.h"

#include "platform/anim/Tween.h"
#include "play/EffectBar.h"

using namespace eng;

void EffecttRing::Start() { StartRoutine(RingAni()); }

Routine EffecttRing::RingAni() {
    co_await EndOfFrame();
    for (auto& bar : EffctionLine) EffectBar::Flash(bar.Get(), this, true);
    co_await WaitSeconds(0.3f);
    if (Check) Tween::Scale(Check.Get(), 1, {.duration = 0.7f, .ease = Ease::OutElastic});
}
