#pragma once
// The desktop stand-in of the mobile ad SDK: its clock and its start-up.
// Ads report on the main thread, from the frame step of a hidden driver
// object ("~AdSdk") that the first load or show puts in the current world;
// delays run on game time, so a headless run completes every advert by
// itself in a fixed number of frames.
#include <functional>

namespace eng {

class AdSdk {
public:
    /// The SDK's mediation-adapter initialiser (counted; no network of its own).
    static void InitializeMediationAdapters();
    static int MediationInitializations() { return s_mediationInits; }

    /// Calls fn after `seconds` of game time, from the driver's frame step
    /// (0: the next step). Puts the driver in the current world when missing.
    static void After(float seconds, std::function<void()> fn);
    /// Advances the SDK's clock and runs what is due, oldest first.
    static void Tick(float dt);
    /// Calls not yet run.
    static size_t Pending();
    /// True when a person can close an advert (a window); headless adverts close themselves.
    static bool Interactive() { return s_interactive; }
    /// Set by the app shell while it runs; false (the default) without a window.
    static void SetInteractive(bool interactive) { s_interactive = interactive; }

    /// Drops pending calls and counters (tests, shutdown).
    static void Reset();

private:
    static void EnsureDriver();
    static inline int s_mediationInits = 0;
    static inline bool s_interactive = false;
};

} // namespace eng
