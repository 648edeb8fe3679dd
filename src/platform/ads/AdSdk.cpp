#include "platform/ads/AdSdk.h"

#include "platform/Log.h"
#include "platform/ads/AdDriver.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {
namespace {

struct Call {
    double due;
    uint64_t order;
    std::function<void()> fn;
};

double s_now = 0;
uint64_t s_order = 0;
std::vector<Call> s_calls;
Handle<AdDriver> s_driver;

} // namespace

void AdSdk::InitializeMediationAdapters() {
    ++s_mediationInits;
    Log::Info("[Ads] mediation adapters initialised");
}

void AdSdk::EnsureDriver() {
    World* w = World::Current();
    if (!w) return;
    // A driver living in another world does not count, so a change of world gets a new one at the
    // next call.
    if (AdDriver* d = s_driver.Get(); d && d->gameObject() && d->gameObject()->world() == w) return;
    GameObject* go = w->CreateObject("~AdSdk");
    s_driver = Handle<AdDriver>(go->AddComponent<AdDriver>());
}

void AdSdk::After(float seconds, std::function<void()> fn) {
    EnsureDriver();
    // A zero delay still waits for the next step: events never fire inside the call that caused them.
    s_calls.push_back({s_now + std::max(0.f, seconds), s_order++, std::move(fn)});
}

void AdSdk::Tick(float dt) {
    s_now += std::max(0.f, dt);
    // Calls queued by a call wait for the next tick, even with no delay.
    const uint64_t queuedBefore = s_order;
    for (;;) {
        auto it = s_calls.end();
        for (auto c = s_calls.begin(); c != s_calls.end(); ++c) {
            if (c->order >= queuedBefore || c->due > s_now) continue;
            // Earliest due time first, then queue order: calls 3 (due 1.0), 5 and 7 (both due 0.5)
            // run as 5, 7, 3.
            if (it == s_calls.end() || c->due < it->due || (c->due == it->due && c->order < it->order)) it = c;
        }
        if (it == s_calls.end()) return;
        // Taken out before it runs, because fn may queue more calls and so invalidate the
        // iterator.
        std::function<void()> fn = std::move(it->fn);
        s_calls.erase(it);
        if (fn) fn();
    }
}

size_t AdSdk::Pending() { return s_calls.size(); }

// s_order keeps counting, so calls queued after a Reset made inside Tick still wait for the next
// tick.
void AdSdk::Reset() {
    s_calls.clear();
    s_now = 0;
    s_mediationInits = 0;
    s_driver = {};
}

} // namespace eng
