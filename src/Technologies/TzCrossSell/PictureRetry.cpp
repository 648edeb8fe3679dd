#include "Technologies/TzCrossSell/PictureRetry.h"

#include "platform/Time.h"
#include "platform/storage/Prefs.h"

#include <algorithm>

namespace picture_retry {

int64_t SecondsToWait(const eng::Prefs& prefs) {
    if (!prefs.HasKey(AtKey)) return 0;
    // A stored time far ahead (a clock set back, a damaged entry) waits no longer than the longest wait.
    int64_t left = static_cast<int64_t>(prefs.GetInt(AtKey, 0)) - eng::UtcClock::NowSeconds();
    return std::clamp<int64_t>(left, 0, LongestWait.count());
}

std::chrono::seconds Failed(eng::Prefs& prefs) {
    int failures = std::clamp(prefs.GetInt(FailuresKey, 0), 0, 30) + 1;
    std::chrono::seconds wait = FirstWait;
    for (int i = 1; i < failures && wait < LongestWait; ++i) wait *= 2;
    wait = std::min(wait, LongestWait);
    prefs.SetInt(FailuresKey, failures);
    prefs.SetInt(AtKey, static_cast<int>(eng::UtcClock::NowSeconds() + wait.count()));
    return wait;
}

void Succeeded(eng::Prefs& prefs) {
    prefs.DeleteKey(AtKey);
    prefs.DeleteKey(FailuresKey);
}

} // namespace picture_retry
