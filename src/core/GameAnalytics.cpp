/*
 * Counts initialisations and keeps progression events in one static list shared by the whole
 * program. An event is accepted whether or not Initialize has run, and the list grows until Reset,
 * which also clears the count.
 */
#include "core/GameAnalytics.h"

#include "platform/Log.h"

namespace {
const char* StatusName(GameAnalytics::ProgressionStatus s) {
    switch (s) {
    case GameAnalytics::ProgressionStatus::Start: return "Start";
    case GameAnalytics::ProgressionStatus::Complete: return "Complete";
    case GameAnalytics::ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the three statuses, such as one made by a cast.
    return "?";
}
} // namespace

void GameAnalytics::Initialize() { ++s_initCount; }

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02, const std::string& progression03,
                                        int score) {
    s_events.push_back({status, progression01, progression02, progression03, score});
    // Empty names keep their slashes: Start with "a", "", "" and score 5 logs "progression Start
    // a// score 5".
    eng::Log::Info("GameAnalytics", std::string("progression ") + StatusName(status) + " " + progression01 + "/" +
                                        progression02 + "/" + progression03 + " score " + std::to_string(score));
}

void GameAnalytics::Reset() {
    s_initCount = 0;
    s_events.clear();
}
