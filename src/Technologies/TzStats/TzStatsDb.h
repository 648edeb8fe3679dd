#pragma once
// The stats record: app time over all runs, starts, days installed and
// active, the user id, the telemetry sampling flags and the rating prompt's
// counters. Stored under "TzStatsDb"; the four computed values are written
// into the stored JSON and skipped when read.
#include "Technologies/ModelFields.h"

#include <cstdint>
#include <string>
#include <vector>

class TzStatsDb {
public:
    static constexpr const char* TypeName = "TzStatsDb";
    static const ModelFieldTable<TzStatsDb>& Fields();

    TzStatsDb();

    std::string appVersionsOpened;
    std::string userGuid;
    /// App time over all runs, seconds. Kept in double precision: a float
    /// stops counting frames after some days of play.
    double appTimeInSeconds = 0;
    bool hasOpenedBackdoor = false;
    int currSessionTimeInSeconds = 0;
    int numOfSessions = 0;
    int numOfDaysInstalled = 0;
    int numOfDaysActive = 0;
    bool isUserAlreadyBeSampled = false;
    bool isUserInSampleRange = false;
    ModelTime dateTimeFirstActive;
    ModelTime dateTimeLastActive;
    int64_t lastCallbackMinute = -1;
    int64_t lastCallbackSecond = -1;
    int RateUsShowCount = 0;
    int RateUsLastShowTimeInSecond = 0;

    /// Longest app time a stored record may hold, seconds (about 63 years): its
    /// whole seconds must fit an int.
    static constexpr double MaxAppTimeInSeconds = 2e9;

    int accumAppTimeInMinutes() const;
    int numOfDaysInstalledRounded() const;
    int numOfDaysActiveRounded() const;
    int accumAppTimeInMinutesRounded() const;

    /// Puts a stored app time outside 0..MaxAppTimeInSeconds (or not a number)
    /// back into range; one line per repair is added to `repairs`.
    void RepairAfterLoad(std::vector<std::string>& repairs);
};
