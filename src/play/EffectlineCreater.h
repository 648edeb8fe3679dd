#pragma once
// Puts a ring of flashes and a check mark on a level button when the
// map-pass routine ticks the buttons of a finished map off.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class EffectlineCreater final : public eng::Behaviour {
public:
    static inline EffectlineCreater* instance = nullptr;
    /// Template of the ring (carries an EffecttRing).
    eng::TemplateRef EffectLineRing;

    void Awake() override { instance = this; }
    void Start() override { instance = this; }
    void OnDestroy() override;

    /// A ring on `targetButton`, drawn over its other children; the boss
    /// button's check mark takes the boss colour. Returns the ring.
    eng::GameObject* createEffect(eng::GameObject* targetButton, bool ifBoss);
};
