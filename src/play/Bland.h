#pragma once
// The camera blur behind overlays, on the main camera's object. While the
// component is enabled, the camera layer is drawn into a picture, shrunk by
// downSample bits, blurred `iteration` times (a pass along y, then along x,
// each BlurRadius pixels wide) and drawn back at full size; the overlay
// canvas is drawn sharp over it. Disabled, it costs nothing.
//
// Overlays share it: each raises it with itself as owner and lowers it when
// it closes; the blur stays on while any owner still holds it, at the
// strongest iteration count any of them asked for. The strength
// is tweened (0.3 s, linear) on the main camera's object, every value cut
// toward zero, so the statics only ever hold whole numbers.
#include "play/PostEffectBase.h"

#include <functional>

namespace eng {
class GameObject;
class RenderDevice;
class RenderTarget;
} // namespace eng

class Bland final : public PostEffectBase {
public:
    static inline float BlurRadius = 1;
    static inline int downSample = 3;
    static inline int iteration = 3;
    static inline Bland* instance = nullptr;
    /// Raise and lower time, seconds.
    static constexpr float kTweenTime = 0.3f;
    /// Blur cycles an overlay raises to; the home screen asks for fewer.
    static constexpr int kIterations = 3;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Switches the blur on for `owner` and tweens it up (0.3 s) to `iterations`
    /// cycles: from 0 when it was off, from where it stands when a lower was
    /// under way or another owner holds it weaker.
    static void Raise(const void* owner, int iterations = kIterations);
    /// As Raise, but at full strength at once (a screen that opens blurred).
    static void RaiseAtOnce(const void* owner, int iterations = kIterations);
    /// Releases `owner`'s hold. When no owner is left the blur tweens down
    /// (0.3 s) and switches off, then `onLowered` runs; while another owner
    /// still holds it, `onLowered` runs at once and the blur settles at what
    /// the owners left ask for.
    static void Lower(const void* owner, std::function<void()> onLowered = {});
    /// True while some owner holds the blur.
    static bool Held();

    /// The render step: the camera's picture in, the blurred picture drawn
    /// into the current target. False (nothing drawn) without a material or
    /// targets, so the renderer shows the picture plain.
    bool OnRenderImage(eng::RenderDevice& device, eng::RenderTarget& source);

private:
    static eng::GameObject* TweenHost();
};
