#pragma once
// Binds a button of the scene to one of the hub view's operations, by name:
// "Clicky" (the on-screen back button), "GoMenuOrHome" (the in-level menu
// button) or "GoHome".
#include "platform/scene/Component.h"

#include <string>

class GameSceneButton final : public eng::Behaviour {
public:
    /// Name of the GameScene operation the click calls.
    std::string call;

    void Awake() override;
};
