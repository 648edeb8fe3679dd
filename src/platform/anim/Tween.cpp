/*
 * Turns requests such as "move this object to x" into a getter, a setter and a target for the
 * current world's TweenManager, which does the timing and interpolation. Make wraps the accessors
 * so that they look the object up through a handle at each call. The remaining functions forward
 * control requests to the same manager. Without a current world, creation returns an empty handle
 * and control calls do nothing.
 */
#include "platform/anim/Tween.h"

#include "platform/Log.h"
#include "platform/scene/World.h"

namespace eng::Tween {
namespace {

using V = TweenManager::Values;

TweenManager* Manager() {
    World* w = World::Current();
    return w ? &w->tweens : nullptr;
}

// Getter/setter pairs hold a handle, never the raw object: a tween outliving
// its object only ever sees a null handle.
template <class Get, class Set>
TweenHandle Make(GameObject* o, int n, Get get, Set set, V to, TweenDef def) {
    TweenManager* m = Manager();
    if (!m || !o) {
        Log::Warning("tween asked for a missing object; ignored");
        return {};
    }
    Handle<GameObject> h(o);
    return m->Add(
        o, n,
        [h, get] {
            GameObject* g = h.Get();
            // Zeros stand in for a start value once the object is gone; the setter below then
            // writes nothing.
            return g ? get(*g) : V{};
        },
        [h, set](const V& v) {
            if (GameObject* g = h.Get()) set(*g, v);
        },
        to, std::move(def));
}

} // namespace

// Passes the accessors on as given, without the handle check that Make adds, so they must cope by
// themselves with whatever they capture. Unlike Make, it refuses a missing owner without a log
// message.
TweenHandle Custom(GameObject* owner, int channels, TweenManager::Getter get, TweenManager::Setter set,
                   TweenManager::Values to, TweenDef def) {
    TweenManager* m = Manager();
    if (!m || !owner) return {};
    return m->Add(owner, channels, std::move(get), std::move(set), to, std::move(def));
}

// Values has four slots; the trailing zero is padding, as three channels are interpolated.
TweenHandle LocalMove(GameObject* o, Vec3 to, TweenDef def) {
    return Make(
        o, 3, [](GameObject& g) { auto p = g.transform.localPosition; return V{p.x, p.y, p.z, 0}; },
        [](GameObject& g, const V& v) { g.transform.localPosition = {v[0], v[1], v[2]}; }, V{to.x, to.y, to.z, 0},
        std::move(def));
}

// Writes x alone, so it can run beside LocalMoveY on the same object, whereas LocalMove would
// overwrite both axes at each step.
TweenHandle LocalMoveX(GameObject* o, float to, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.localPosition.x}; },
        [](GameObject& g, const V& v) { g.transform.localPosition.x = v[0]; }, V{to}, std::move(def));
}

TweenHandle LocalMoveY(GameObject* o, float to, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.localPosition.y}; },
        [](GameObject& g, const V& v) { g.transform.localPosition.y = v[0]; }, V{to}, std::move(def));
}

TweenHandle Move(GameObject* o, Vec3 to, TweenDef def) {
    return Make(
        o, 3, [](GameObject& g) { auto p = g.transform.position(); return V{p.x, p.y, p.z, 0}; },
        [](GameObject& g, const V& v) { g.transform.SetPosition({v[0], v[1], v[2]}); }, V{to.x, to.y, to.z, 0},
        std::move(def));
}

TweenHandle MoveX(GameObject* o, float to, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.position().x}; },
        [](GameObject& g, const V& v) {
            // Reads the position afresh at each step and replaces one axis, which keeps changes
            // made to the others while the tween runs.
            auto p = g.transform.position();
            p.x = v[0];
            g.transform.SetPosition(p);
        },
        V{to}, std::move(def));
}

TweenHandle MoveY(GameObject* o, float to, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.position().y}; },
        [](GameObject& g, const V& v) {
            auto p = g.transform.position();
            p.y = v[0];
            g.transform.SetPosition(p);
        },
        V{to}, std::move(def));
}

// Angles are interpolated as plain numbers, with no search for the shorter way round: from 350 to
// 10 the object turns back through 180, not forward through 360.
TweenHandle LocalRotate(GameObject* o, float degrees, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.localRotation}; },
        [](GameObject& g, const V& v) { g.transform.localRotation = v[0]; }, V{degrees}, std::move(def));
}

// Works on the world angle, so a parent that turns meanwhile does not shift the path; the same
// plain interpolation applies.
TweenHandle Rotate(GameObject* o, float degrees, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.rotation()}; },
        [](GameObject& g, const V& v) { g.transform.SetRotation(v[0]); }, V{degrees}, std::move(def));
}

TweenHandle Scale(GameObject* o, Vec3 to, TweenDef def) {
    return Make(
        o, 3, [](GameObject& g) { auto s = g.transform.localScale; return V{s.x, s.y, s.z, 0}; },
        [](GameObject& g, const V& v) { g.transform.localScale = {v[0], v[1], v[2]}; }, V{to.x, to.y, to.z, 0},
        std::move(def));
}

// Uniform scale covers z as well, through the three-channel overload.
TweenHandle Scale(GameObject* o, float to, TweenDef def) { return Scale(o, Vec3{to, to, to}, std::move(def)); }

TweenHandle ScaleX(GameObject* o, float to, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.localScale.x}; },
        [](GameObject& g, const V& v) { g.transform.localScale.x = v[0]; }, V{to}, std::move(def));
}

TweenHandle ScaleY(GameObject* o, float to, TweenDef def) {
    return Make(
        o, 1, [](GameObject& g) { return V{g.transform.localScale.y}; },
        [](GameObject& g, const V& v) { g.transform.localScale.y = v[0]; }, V{to}, std::move(def));
}

// The start is the given number rather than anything read from the owner, which serves only as
// lifetime: once it is gone, onValue is no longer called. With def.relative, `to` counts as an
// offset, so from 5 with to 3 ends at 8.
TweenHandle Value(GameObject* owner, float from, float to, std::function<void(float)> onValue, TweenDef def) {
    // Shared so that copies of the setter call one and the same function object, keeping any state
    // it holds in one place.
    auto fn = std::make_shared<std::function<void(float)>>(std::move(onValue));
    return Make(
        owner, 1, [from](GameObject&) { return V{from}; },
        [fn](GameObject&, const V& v) {
            if (*fn) (*fn)(v[0]);
        },
        V{to}, std::move(def));
}

// Runs as a tween without channels whose completion is fn. If the owner disappears first, the call
// is dropped.
TweenHandle DelayedCall(GameObject* owner, float seconds, std::function<void()> fn) {
    TweenManager* m = Manager();
    if (!m || !owner) return {};
    return m->DelayedCall(owner, seconds, std::move(fn));
}

// Covers tweens of this object only, not those of its children. With complete set, they jump to
// their final values and their completions run.
void Kill(GameObject* o, bool complete) {
    if (auto* m = Manager()) m->KillAll(o, complete);
}
void Kill(TweenHandle h, bool complete) {
    if (auto* m = Manager()) m->Kill(h, complete);
}
// Flags the tweens that exist now; one added later to the same object starts unpaused.
void Pause(GameObject* o) {
    if (auto* m = Manager()) m->PauseAll(o);
}
void Resume(GameObject* o) {
    if (auto* m = Manager()) m->ResumeAll(o);
}
// Also false for a tween that finished or was killed, and when there is no current world.
bool IsActive(TweenHandle h) {
    auto* m = Manager();
    return m && m->IsActive(h);
}

} // namespace eng::Tween
