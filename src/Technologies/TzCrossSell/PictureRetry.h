#pragma once
// When the picture downloads may try again after a picture could not be
// written (a full disk): the wait doubles from one hour with each failure,
// at most a day, kept across starts in the preferences store. Without it a
// full disk downloads every picture again at every start.
#include <chrono>
#include <cstdint>
#include <string>

namespace eng {
class Prefs;
}

namespace picture_retry {

inline constexpr const char* AtKey = "TzCrossSell.pictureRetryAt";
inline constexpr const char* FailuresKey = "TzCrossSell.pictureWriteFailures";
inline constexpr std::chrono::seconds FirstWait{3600};
inline constexpr std::chrono::seconds LongestWait{24 * 3600};

/// The seconds still to wait before the next pass may download; 0 when it may.
int64_t SecondsToWait(const eng::Prefs& prefs);
/// A picture could not be written: the next pass waits (logged by the caller).
std::chrono::seconds Failed(eng::Prefs& prefs);
/// A picture was written: the waits start over.
void Succeeded(eng::Prefs& prefs);

} // namespace picture_retry
