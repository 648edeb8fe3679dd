#pragma once
// The level flow, kept to what the hub view calls until the level flow is
// built: the revive decline and the way back to the map only log.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"

class CreateLevel final : public eng::Behaviour {
public:
    static inline CreateLevel* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Declines the revive offer.
    void noReviveButton();
    /// The way back to the map after leaving a level.
    eng::Routine BackToMenu();
};
