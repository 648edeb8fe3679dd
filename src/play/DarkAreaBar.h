#pragma once
// The dark area's switch: which part of a dark level is dark, and whether
// its fade runs. The builder marks where the dark starts; the ball asks
// after each landing. The fade itself comes with the dark areas' own work.
#include "platform/scene/Component.h"

class DarkAreaBar final : public eng::Behaviour {
public:
    static inline DarkAreaBar* instance = nullptr;
    static inline bool darkAreaExist = false;
    static inline bool fading = false;

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void darkDetect() {}
};
