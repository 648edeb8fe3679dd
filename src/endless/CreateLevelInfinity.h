#pragma once
// The endless run controller, kept to what the cups call until endless mode
// is built.
#include "platform/scene/Component.h"

class CreateLevelInfinity final : public eng::Behaviour {
public:
    static inline CreateLevelInfinity* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void RestartLevel();
};
