#include "play/Bland.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/render/SceneRenderer.h"
#include "ui/NoBlurCanvus.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

using namespace eng;

namespace {
struct Hold {
    const void* owner;
    int iterations;
};
struct BlurState {
    std::vector<Hold> owners;
    /// Completions of a lower under way, run when it ends (or is overtaken by a raise).
    std::vector<std::function<void()>> pending;
    std::array<TweenHandle, 3> tweens{};
    bool lowering = false;
};
BlurState& State() {
    static BlurState s;
    return s;
}

/// The strongest iteration count the holders ask for; 0 when none holds.
int Top() {
    int top = 0;
    for (const Hold& h : State().owners) top = std::max(top, h.iterations);
    return top;
}

void KillTweens() {
    for (auto& h : State().tweens) {
        if (h) Tween::Kill(h);
        h = {};
    }
}

void RunPending() {
    auto pending = std::move(State().pending);
    State().pending.clear();
    for (auto& fn : pending)
        if (fn) fn();
}

/// Tweens the three statics to (radius, down, iter); `onDone` after the iteration tween.
void TweenTo(GameObject* host, float radius, int down, int iter, std::function<void()> onDone) {
    auto& t = State().tweens;
    const TweenDef def{.duration = Bland::kTweenTime, .ease = Ease::Linear};
    t[0] = Tween::Value(host, Bland::BlurRadius, radius, [](float v) { Bland::BlurRadius = float(int(v)); }, def);
    t[1] = Tween::Value(host, float(Bland::downSample), float(down), [](float v) { Bland::downSample = int(v); }, def);
    TweenDef last = def;
    last.onComplete = std::move(onDone);
    t[2] = Tween::Value(host, float(Bland::iteration), float(iter), [](float v) { Bland::iteration = int(v); }, last);
}
} // namespace

void Bland::Awake() {
    instance = this;
    // A new camera: holds from an earlier scene are gone with it.
    State() = BlurState{};
    BlurRadius = 1;
    downSample = 3;
    iteration = 3;
    // Off until an overlay raises it.
    SetEnabled(false);
}

void Bland::OnEnable() {
    SceneRenderer* r = SceneRenderer::Current();
    if (!r) return;
    Handle<Bland> self(this);
    r->SetPostProcess(
        [self](RenderDevice& device, RenderTarget& picture) {
            Bland* b = self.Get();
            return b && b->isActiveAndEnabled() && b->OnRenderImage(device, picture);
        },
        [] {
            // The strength is all the output depends on besides the picture.
            const auto radius = static_cast<uint64_t>(std::bit_cast<uint32_t>(BlurRadius));
            return radius << 32 | static_cast<uint64_t>(downSample & 0xffff) << 16 | static_cast<uint64_t>(iteration & 0xffff);
        });
}

void Bland::OnDisable() {
    if (SceneRenderer* r = SceneRenderer::Current()) r->SetPostProcess({});
}

void Bland::OnDestroy() {
    if (instance == this) instance = nullptr;
}

GameObject* Bland::TweenHost() {
    if (NoBlurCanvus::instance && NoBlurCanvus::instance->MainCamera) return NoBlurCanvus::instance->MainCamera.Get();
    return instance ? instance->gameObject() : nullptr;
}

void Bland::Raise(const void* owner, int iterations) {
    auto& s = State();
    const int before = Top();
    const bool wasHeld = !s.owners.empty();
    auto held = std::find_if(s.owners.begin(), s.owners.end(), [owner](const Hold& h) { return h.owner == owner; });
    if (held == s.owners.end()) s.owners.push_back({owner, iterations});
    else held->iterations = iterations;
    if (instance) instance->SetEnabled(true);
    const int top = Top();
    if (wasHeld && top == before) return; // up already, or on its way up
    if (s.lowering) {
        // Overtaken: the blur goes back up from where it stands; the closer's
        // continuation still runs.
        KillTweens();
        s.lowering = false;
        RunPending();
    } else if (wasHeld) {
        KillTweens(); // a stronger holder: on up from where it stands
    } else {
        BlurRadius = 0;
        downSample = 0;
        iteration = 0;
    }
    GameObject* host = TweenHost();
    if (!host) {
        BlurRadius = 1;
        downSample = 3;
        iteration = top;
        return;
    }
    TweenTo(host, 1, 3, top, {});
}

void Bland::RaiseAtOnce(const void* owner, int iterations) {
    Raise(owner, iterations);
    KillTweens();
    BlurRadius = 1;
    downSample = 3;
    iteration = Top();
}

void Bland::Lower(const void* owner, std::function<void()> onLowered) {
    auto& s = State();
    const int before = Top();
    std::erase_if(s.owners, [owner](const Hold& h) { return h.owner == owner; });
    if (!s.owners.empty()) {
        // The holders left may ask for a weaker blur.
        if (const int top = Top(); top != before)
            if (GameObject* host = TweenHost()) {
                KillTweens();
                TweenTo(host, 1, 3, top, {});
            }
        if (onLowered) onLowered();
        return;
    }
    s.pending.push_back(std::move(onLowered));
    if (s.lowering) return;
    auto finish = [] {
        auto& st = State();
        st.lowering = false;
        st.tweens = {};
        if (st.owners.empty() && instance) instance->SetEnabled(false);
        RunPending();
    };
    GameObject* host = TweenHost();
    KillTweens();
    if (!host) {
        BlurRadius = 0;
        downSample = 0;
        iteration = 0;
        finish();
        return;
    }
    s.lowering = true;
    TweenTo(host, 0, 0, 0, finish);
}

bool Bland::Held() { return !State().owners.empty(); }

bool Bland::OnRenderImage(RenderDevice& device, RenderTarget& source) {
    PostMaterial* material = _Material(device);
    if (!material) return false;
    RenderTarget* dest = device.CurrentTarget();
    const int shift = std::clamp(downSample, 0, 16);
    if (shift == 0 && iteration <= 0) {
        // Nothing to shrink or blur (a raise or a lower near zero): the
        // picture itself, one to one, as the two copies through a pair of
        // full-size targets would give it. Those targets stayed in the
        // device's pool of spares after the blur, 5 MiB at 540x1170.
        PostMaterial::Copy(device, source, dest);
        device.SetTarget(dest);
        return true;
    }
    const int w = std::max(1, source.Width() >> shift), h = std::max(1, source.Height() >> shift);
    RenderTarget* a = device.AcquireTarget(w, h);
    RenderTarget* b = a ? device.AcquireTarget(w, h) : nullptr;
    if (!a || !b) {
        if (a) device.ReleaseTarget(a);
        return false;
    }
    PostMaterial::Copy(device, source, a);
    for (int i = 0; i < iteration; ++i) {
        material->SetVector("_offsets", {0, BlurRadius, 0, 0});
        material->Blit(device, *a, *b);
        material->SetVector("_offsets", {BlurRadius, 0, 0, 0});
        material->Blit(device, *b, *a);
    }
    PostMaterial::Copy(device, *a, dest);
    device.ReleaseTarget(a);
    device.ReleaseTarget(b);
    device.SetTarget(dest);
    return true;
}
