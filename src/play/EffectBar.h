#pragma once
// A bar-shaped flash: it grows, turns over and shrinks away. The bar's pivot
// lies at one end, so the half turn and a move by its height put the pivot at
// the far end and the shrink reads as a sweep along the bar.
//
// A flash that is cut off (its host stopped, deactivated or destroyed, or a
// new flash of the same bar) puts the bar back at rest: hidden, unturned and
// in its starting place, never half-turned or moved.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class EffectBar final : public eng::Behaviour {
public:
    /// Time of each tween and wait, seconds.
    float aniSoeed = 0.1f;
    /// The bar's height in layout units; 0 takes it from its rectangle.
    float layoutHeight = 0;

    eng::Routine EffectAni();
    eng::Routine EffectAniSlow();

    /// Starts the flash of `bar` on `host` (the caller's behaviour), replacing
    /// a flash of the same bar that still runs there.
    static void Flash(eng::GameObject* bar, eng::Behaviour* host, bool slow = false);
    /// The bar's height, layout units.
    float Height() const;

private:
    eng::Routine Ani(float time, float scaleY, float moveDivisor);
};
