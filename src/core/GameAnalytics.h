#pragma once
// The game-analytics client: initialised by the game's start-up, it takes
// progression events (a status, up to three names and a score). This build
// has no analytics service behind it; events are logged and kept in memory
// so that start-up can be checked.
#include <string>
#include <vector>

class GameAnalytics {
public:
    enum class ProgressionStatus { Start, Complete, Fail };
    struct ProgressionEvent {
        ProgressionStatus status = ProgressionStatus::Start;
        std::string progression01, progression02, progression03;
        int score = 0;
    };

    static void Initialize();
    static int InitializeCount() { return s_initCount; }
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03, int score);
    /// Every event since the last Reset, oldest first.
    static const std::vector<ProgressionEvent>& Events() { return s_events; }
    static void Reset();

private:
    static inline int s_initCount = 0;
    static inline std::vector<ProgressionEvent> s_events;
};
