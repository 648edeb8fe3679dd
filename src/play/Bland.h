#pragma once
// The camera blur behind overlays. Overlays share it: each raises it with
// itself as owner and lowers it when it closes; the blur stays on while any
// owner still holds it.
#include "platform/scene/Component.h"

#include <functional>

class Bland final : public eng::Behaviour {
public:
    static inline float BlurRadius = 1;
    static inline int downSample = 3;
    static inline int iteration = 3;
    static inline Bland* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Switches the blur on for `owner` and tweens it up (0.3 s).
    static void Raise(const void* owner);
    /// Releases `owner`'s hold and tweens the blur down (0.3 s); `onLowered`
    /// runs when the tweens end. The blur switches off only when no owner is left.
    static void Lower(const void* owner, std::function<void()> onLowered = {});
    /// True while some owner holds the blur.
    static bool Held();
};
