#pragma once
// Game time, unscaled time and the UTC clock. The world advances the clock
// once per frame; in headless runs the frame time is fixed.
#include <chrono>
#include <cstdint>

namespace eng {

struct Clock {
    double time = 0;           ///< game time, seconds since start (scaled)
    double unscaledTime = 0;   ///< seconds since start, ignoring timeScale
    float deltaTime = 0;       ///< this frame's game-time step, seconds
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f; ///< physics step, seconds (50 Hz)
    int64_t frameCount = 0;

    void Advance(float unscaledDt);
};

/// Reads of the current world's clock, for game code.
namespace Time {
double time();
double unscaledTime();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
int64_t frameCount();
float timeScale();
void SetTimeScale(float scale);
} // namespace Time

/// Wall-clock UTC time, replaceable in tests.
class UtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    /// Pins Now() to a fixed time (tests); Release() returns to the system clock.
    static void Pin(TimePoint t);
    static void Advance(std::chrono::seconds by);
    static void Release();
    /// Seconds since the Unix epoch.
    static int64_t NowSeconds();
};

} // namespace eng
