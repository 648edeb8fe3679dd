/*
 * Keeps two separate times: frame time, read from the current world's clock, and UTC time, read
 * from the system unless pinned.
 */
#include "platform/Time.h"

#include "platform/scene/World.h"

#include <optional>

namespace eng {

void Clock::Advance(float unscaledDt) {
    unscaledDeltaTime = unscaledDt;
    // Uses the scale as it stands now, so SetTimeScale shows from the next Advance on. At scale
    // 0.5 a 0.02 s frame adds 0.01 s of game time.
    deltaTime = unscaledDt * timeScale;
    unscaledTime += unscaledDt;
    time += deltaTime;
    ++frameCount;
}

namespace {
Clock& C() {
    // Stands in when there is no current world, so reads and SetTimeScale still work.
    static Clock fallback;
    World* w = World::Current();
    return w ? w->clock : fallback;
}
std::optional<UtcClock::TimePoint>& Pinned() {
    static std::optional<UtcClock::TimePoint> p;
    return p;
}
} // namespace

namespace Time {
double time() { return C().time; }
double unscaledTime() { return C().unscaledTime; }
float deltaTime() { return C().deltaTime; }
float unscaledDeltaTime() { return C().unscaledDeltaTime; }
float fixedDeltaTime() { return C().fixedDeltaTime; }
int64_t frameCount() { return C().frameCount; }
float timeScale() { return C().timeScale; }
void SetTimeScale(float scale) { C().timeScale = scale; }
} // namespace Time

UtcClock::TimePoint UtcClock::Now() {
    return Pinned() ? *Pinned() : std::chrono::system_clock::now();
}
void UtcClock::Pin(TimePoint t) { Pinned() = t; }
void UtcClock::Advance(std::chrono::seconds by) {
    // Leaves the clock pinned, even if it was running before.
    Pinned() = Now() + by;
}
void UtcClock::Release() { Pinned().reset(); }
int64_t UtcClock::NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

} // namespace eng
