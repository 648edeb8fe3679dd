#pragma once
// The rating prompt's counters, stored under "TzRateUsDb". Field order is
// the JSON key order.
#include "Technologies/ModelFields.h"

#include <string>

class TzRateUsDb {
public:
    static constexpr const char* TypeName = "TzRateUsDb";
    static const ModelFieldTable<TzRateUsDb>& Fields();

    /// Layout version of the record; a new record (0) is stamped 1 on load.
    int TzRateUsDbDsVersion = 0;
    int incentPromptedCount = 0;
    /// accumulated app second of the last reward prompt
    int incentLastPromptedAppTimeSeconds = 0;
    /// while above 0 the reward prompt is not shown again
    int incentRatedCount = 0;
    int incentLastRatedAppTimeSeconds = 0;
    int nonincentPromptedCount = 0;
    int nonincentLastPromptedAppTimeSeconds = 0;
    int nonincentRatedCount = 0;
    int nonincentLastRatedAppTimeSeconds = 0;
    /// feedback texts entered
    int numOfFeedback = 0;
    /// feedback alerts shown
    int numOfFeedbackPrompt = 0;
    /// a yes was given; the thank-you is due at the next resume
    bool isPendingThankYou = false;
    /// the last feedback text entered
    std::string comments;
    /// texts entered and not yet confirmed by the server; never below 0
    int numOfPendingFeedbacksToServer = 0;
};
