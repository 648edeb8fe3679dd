#pragma once
// Value tweens owned by a scene object. A tween reads its start value when it
// starts (after its delay), reaches its end value exactly, and fires its
// completion after the frame's tweens have advanced, in the order they ended.
// Cancelling drops completions; a zero-length tween without delay applies
// (and completes) inside the call that makes it.
#include "platform/Math.h"
#include "platform/anim/Ease.h"
#include "platform/scene/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class GameObject;

enum class LoopType { Restart, Yoyo, Incremental };

struct TweenDef {
    float duration = 0;      ///< seconds per leg
    float delay = 0;         ///< seconds before the start value is read
    Ease ease = Ease::Linear;
    int loops = 1;           ///< legs to play; -1 = forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;   ///< the end value is added to the start value
    bool unscaled = false;   ///< advance by unscaled time
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenManager {
public:
    static constexpr int kMaxChannels = 4;
    using Values = std::array<float, kMaxChannels>;
    using Getter = std::function<Values()>;
    using Setter = std::function<void(const Values&)>;

    /// A tween of `channels` floats read by get and written by set.
    TweenHandle Add(GameObject* owner, int channels, Getter get, Setter set, Values to, TweenDef def);
    /// Calls fn after `seconds` of game time unless the owner's tweens are cancelled first.
    TweenHandle DelayedCall(GameObject* owner, float seconds, std::function<void()> fn, bool unscaled = false);

    void Kill(TweenHandle h, bool complete = false);
    /// Cancels every tween of the object; with complete, jumps to end values and fires completions.
    void KillAll(const GameObject* owner, bool complete = false);
    void PauseAll(const GameObject* owner);
    void ResumeAll(const GameObject* owner);
    bool IsActive(TweenHandle h) const;
    int CountOf(const GameObject* owner) const;
    size_t Count() const;

    void Advance(float dt, float unscaledDt);

private:
    struct Tween {
        uint64_t id = 0;
        Handle<GameObject> owner;
        int channels = 1;
        Getter get;
        Setter set;
        Values from{}, to{}, by{};
        TweenDef def;
        double elapsed = 0;
        bool started = false, paused = false, dead = false;
    };
    void Begin(Tween& t);
    Values FinalValues(const Tween& t) const;
    void Apply(Tween& t, double playTime, bool& done);
    void Compact();

    std::vector<std::unique_ptr<Tween>> m_tweens;
    uint64_t m_nextId = 1;
    bool m_advancing = false;
};

} // namespace eng
