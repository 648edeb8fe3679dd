#pragma once
// Binds a button of the scene to one of the overlay canvas's operations, by
// name: "CloseHome" (tap to start), "OpenHome", "MapUp", "MapDown",
// "MapToUnlockMap" or "OpenOptionBoard".
#include "platform/scene/Component.h"

#include <string>

class NoBlurCanvusButton final : public eng::Behaviour {
public:
    /// Name of the NoBlurCanvus operation the click calls.
    std::string call;

    void Awake() override;
};
