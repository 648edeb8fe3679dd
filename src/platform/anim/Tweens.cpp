/*
 * Keeps a list of tweens and moves them forward by the frame's time. Add queues a tween, Advance
 * waits out its delay, Begin reads the start values, and Apply turns the play time into channel
 * values for the setter. Ended or killed tweens are marked dead first and erased by Compact
 * outside the Advance loop, so callbacks can kill tweens during it. Completions from Advance run
 * last, when the list is stable again.
 */
#include "platform/anim/Tweens.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {
// Frame times are sums of float steps: 3 x 0.1 must finish a 0.3 s tween.
constexpr double kTimeEpsilon = 1e-6;

// Logs a failing callback instead of letting it cut short the remaining tweens; exceptions not
// derived from std::exception still pass through.
void SafeInvoke(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + " failed: " + e.what());
    }
}
} // namespace

TweenHandle TweenManager::Add(GameObject* owner, int channels, Getter get, Setter set, Values to, TweenDef def) {
    auto t = std::make_unique<Tween>();
    t->id = m_nextId++;
    t->owner = Handle<GameObject>(owner);
    // The channel count bounds the loops over Values, so it must not exceed the array's size.
    t->channels = std::clamp(channels, 0, kMaxChannels);
    t->get = std::move(get);
    t->set = std::move(set);
    // Keeps the requested amount, because Begin overwrites `to` for relative tweens.
    t->by = to;
    t->to = to;
    t->def = std::move(def);
    TweenHandle h{t->id};
    // With neither delay nor duration the tween finishes inside this call: its callbacks run
    // before the caller has the handle, and it never enters the list.
    if (t->def.delay <= 0 && t->def.duration <= 0) {
        Begin(*t);
        if (t->set) t->set(FinalValues(*t));
        SafeInvoke(t->def.onUpdate, "update");
        SafeInvoke(t->def.onComplete, "completion");
        return h;
    }
    m_tweens.push_back(std::move(t));
    return h;
}

TweenHandle TweenManager::DelayedCall(GameObject* owner, float seconds, std::function<void()> fn, bool unscaled) {
    return Add(owner, 0, nullptr, nullptr, {}, TweenDef{.duration = seconds, .unscaled = unscaled, .onComplete = std::move(fn)});
}

void TweenManager::Begin(Tween& t) {
    t.started = true;
    // Read when the delay is over, not in Add, so a delayed tween starts from wherever the object
    // is by then.
    if (t.get) t.from = t.get();
    if (t.def.relative)
        for (int i = 0; i < t.channels; ++i) t.to[i] = t.from[i] + t.by[i];
}

TweenManager::Values TweenManager::FinalValues(const Tween& t) const {
    int loops = t.def.loops;
    Values v = t.to;
    // An even number of yoyo legs ends where it began: two legs go there and back.
    if (t.def.loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) v = t.from;
    // Each incremental leg adds the full distance: 0 to 10 with 3 loops ends at 30.
    if (t.def.loopType == LoopType::Incremental && loops > 1)
        for (int i = 0; i < t.channels; ++i) v[i] = t.from[i] + (t.to[i] - t.from[i]) * static_cast<float>(loops);
    return v;
}

void TweenManager::Apply(Tween& t, double playTime, bool& done) {
    const double legTime = t.def.duration;
    const double total = t.def.loops < 0 ? std::numeric_limits<double>::infinity() : legTime * t.def.loops;
    // Sets the end values directly, so neither rounding nor the last frame's overrun shows in the
    // result. Negative loops make the total infinite, so this is not reached for them unless the
    // duration is zero.
    if (legTime <= 0 || playTime + kTimeEpsilon >= total) {
        done = true;
        if (t.set) t.set(FinalValues(t));
        return;
    }
    // With a duration of 2, play time 5 is leg 2 (counted from 0) at progress 0.5.
    double legD = std::floor(playTime / legTime);
    int64_t leg = static_cast<int64_t>(legD);
    float p = static_cast<float>((playTime - legD * legTime) / legTime);
    Values from = t.from, to = t.to;
    // Mirrored before easing, so the way back retraces the same curve in reverse, including any
    // overshoot near the target.
    if (t.def.loopType == LoopType::Yoyo && (leg % 2) == 1) p = 1 - p;
    if (t.def.loopType == LoopType::Incremental && leg > 0) {
        for (int i = 0; i < t.channels; ++i) {
            float d = t.to[i] - t.from[i];
            // Shifts both ends by the legs already done: for 0 to 10, leg 2 runs from 20 to 30.
            from[i] += d * static_cast<float>(leg);
            to[i] += d * static_cast<float>(leg);
        }
    }
    float e = Evaluate(t.def.ease, p);
    Values v{};
    for (int i = 0; i < t.channels; ++i) v[i] = from[i] + (to[i] - from[i]) * e;
    if (t.set) t.set(v);
}

void TweenManager::Advance(float dt, float unscaledDt) {
    struct Ended { double overshoot; size_t order; std::function<void()> fn; };
    // Completions are held back until the loop is over, because they may add or kill tweens.
    std::vector<Ended> ended;
    m_advancing = true;
    // Tweens added by a setter or an update callback land past n and first advance in the next
    // call.
    size_t n = m_tweens.size();
    for (size_t i = 0; i < n; ++i) {
        Tween& t = *m_tweens[i];
        if (t.dead || t.paused) continue;
        if (!t.owner) {
            // A vanished owner ends the tween without its completion, as does the error case
            // below.
            t.dead = true;
            continue;
        }
        t.elapsed += t.def.unscaled ? unscaledDt : dt;
        if (t.elapsed + kTimeEpsilon < t.def.delay) continue;
        bool done = false;
        try {
            if (!t.started) Begin(t);
            // The tolerance above can let a tween begin slightly early; the clamp keeps its play
            // time from going negative.
            Apply(t, std::max(0.0, t.elapsed - t.def.delay), done);
        } catch (const std::exception& e) {
            Log::Error(std::string("tween stopped by an error: ") + e.what());
            t.dead = true;
            continue;
        }
        SafeInvoke(t.def.onUpdate, "update");
        if (done) {
            t.dead = true;
            double total = static_cast<double>(t.def.delay) + t.def.duration * std::max(t.def.loops, 1);
            ended.push_back({t.elapsed - total, i, std::move(t.def.onComplete)});
        }
    }
    m_advancing = false;
    // More overshoot means an earlier end: with tweens started together and the time now 0.3, one
    // due at 0.25 completes before one due at 0.28. Ties keep list order.
    std::stable_sort(ended.begin(), ended.end(), [](const Ended& a, const Ended& b) { return a.overshoot > b.overshoot; });
    Compact();
    for (auto& e : ended) SafeInvoke(e.fn, "completion");
}

void TweenManager::Kill(TweenHandle h, bool complete) {
    for (auto& t : m_tweens) {
        if (t->id != h.id || t->dead) continue;
        // Marked before the callbacks run, so they already see the tween as inactive and cannot
        // kill it twice.
        t->dead = true;
        if (complete) {
            if (!t->started) Begin(*t);
            if (t->set && t->owner) t->set(FinalValues(*t));
            SafeInvoke(t->def.onComplete, "completion");
        }
    }
    // Erasing during Advance would shift the indices of its loop; Advance compacts at its own end.
    if (!m_advancing) Compact();
}

void TweenManager::KillAll(const GameObject* owner, bool complete) {
    Handle<GameObject> h(owner);
    // Collected first and run after the loop, since a completion that adds a tween could
    // reallocate the list being walked.
    std::vector<std::function<void()>> completions;
    for (auto& t : m_tweens) {
        if (t->dead || !(t->owner == h)) continue;
        t->dead = true;
        if (complete) {
            if (!t->started) Begin(*t);
            if (t->set) t->set(FinalValues(*t));
            completions.push_back(std::move(t->def.onComplete));
        }
    }
    if (!m_advancing) Compact();
    for (auto& fn : completions) SafeInvoke(fn, "completion");
}

void TweenManager::PauseAll(const GameObject* owner) {
    Handle<GameObject> h(owner);
    // A paused tween gathers no elapsed time, so it later continues from the same point, with any
    // remaining delay intact.
    for (auto& t : m_tweens)
        if (t->owner == h) t->paused = true;
}

void TweenManager::ResumeAll(const GameObject* owner) {
    Handle<GameObject> h(owner);
    for (auto& t : m_tweens)
        if (t->owner == h) t->paused = false;
}

bool TweenManager::IsActive(TweenHandle h) const {
    return std::any_of(m_tweens.begin(), m_tweens.end(), [&](const auto& t) { return t->id == h.id && !t->dead; });
}

int TweenManager::CountOf(const GameObject* owner) const {
    Handle<GameObject> h(owner);
    return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(),
                                          [&](const auto& t) { return !t->dead && t->owner == h; }));
}

// Dead tweens can stay in the list until Compact, hence the filter instead of the list's size.
size_t TweenManager::Count() const {
    return std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return !t->dead; });
}

void TweenManager::Compact() {
    m_tweens.erase(std::remove_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) { return t->dead; }),
                   m_tweens.end());
}

} // namespace eng
