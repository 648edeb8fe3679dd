/*
 * Builds the stats record, lists its fields for storage and repairs it after a load. A new record
 * starts with both activity dates at the same second. The rounded getters turn raw counts into the
 * steps of two fixed scales. The repair brings a loaded app time back into a range whose whole
 * seconds and minutes fit an int, which the minute getters rely on.
 */
#include "Technologies/TzStats/TzStatsDb.h"

#include "Technologies/TzTechUtil.h"
#include "platform/Time.h"

#include <chrono>
#include <cmath>

namespace {
// Both scales must stay ascending, because the lookup returns the first entry not below the value:
// 4 days gives 5 and 31 gives 60. Beyond the end the last entry is used, so 200 days gives 180.
const std::vector<int> kDayScale{0, 1, 3, 5, 10, 15, 20, 25, 30, 60, 90, 180};
const std::vector<int> kMinuteScale{0, 1, 3, 5, 10, 20, 30, 60, 120, 300, 600, 1800};

ModelTime NowToTheSecond() {
    return std::chrono::time_point_cast<std::chrono::seconds>(eng::UtcClock::Now());
}
} // namespace

// The second date copies the first, which works because dateTimeFirstActive is declared before
// dateTimeLastActive and members are initialised in that order.
TzStatsDb::TzStatsDb() : dateTimeFirstActive(NowToTheSecond()), dateTimeLastActive(dateTimeFirstActive) {}

int TzStatsDb::accumAppTimeInMinutes() const { return static_cast<int>(std::floor(appTimeInSeconds / 60.0)); }
int TzStatsDb::numOfDaysInstalledRounded() const {
    return TzTechUtil::RoundUpToNearestNumber(static_cast<float>(numOfDaysInstalled), kDayScale);
}
int TzStatsDb::numOfDaysActiveRounded() const {
    return TzTechUtil::RoundUpToNearestNumber(static_cast<float>(numOfDaysActive), kDayScale);
}
// Rounds twice: 400 seconds are 6 full minutes, which become 10 on the scale.
int TzStatsDb::accumAppTimeInMinutesRounded() const {
    return TzTechUtil::RoundUpToNearestNumber(static_cast<float>(accumAppTimeInMinutes()), kMinuteScale);
}

void TzStatsDb::RepairAfterLoad(std::vector<std::string>& repairs) {
    double t = appTimeInSeconds;
    if (std::isfinite(t) && t >= 0 && t <= MaxAppTimeInSeconds) return;
    // NaN and negative values, minus infinity included, become 0. What is left is too large, so
    // 3e9 becomes 2e9.
    appTimeInSeconds = std::isnan(t) || t < 0 ? 0.0 : MaxAppTimeInSeconds;
    repairs.push_back("appTimeInSeconds " + modelcodec::DoubleText(t) + " out of range, set to " +
                      modelcodec::DoubleText(appTimeInSeconds));
}

const ModelFieldTable<TzStatsDb>& TzStatsDb::Fields() {
    using R = TzStatsDb;
    // Built once, on the first call.
    static const auto t = ModelFieldTable<R>()
        .Add("appVersionsOpened", &R::appVersionsOpened)
        .Add("userGuid", &R::userGuid)
        .Add("appTimeInSeconds", &R::appTimeInSeconds)
        .Add("hasOpenedBackdoor", &R::hasOpenedBackdoor)
        .Add("currSessionTimeInSeconds", &R::currSessionTimeInSeconds)
        .Add("numOfSessions", &R::numOfSessions)
        .Add("numOfDaysInstalled", &R::numOfDaysInstalled)
        .Add("numOfDaysActive", &R::numOfDaysActive)
        .Add("isUserAlreadyBeSampled", &R::isUserAlreadyBeSampled)
        .Add("isUserInSampleRange", &R::isUserInSampleRange)
        .Add("dateTimeFirstActive", &R::dateTimeFirstActive)
        .Add("dateTimeLastActive", &R::dateTimeLastActive)
        .Add("lastCallbackMinute", &R::lastCallbackMinute)
        .Add("lastCallbackSecond", &R::lastCallbackSecond)
        .Add("RateUsShowCount", &R::RateUsShowCount)
        .Add("RateUsLastShowTimeInSecond", &R::RateUsLastShowTimeInSecond)
        .Getter("accumAppTimeInMinutes", [](const R& r) { return r.accumAppTimeInMinutes(); })
        .Getter("numOfDaysInstalledRounded", [](const R& r) { return r.numOfDaysInstalledRounded(); })
        .Getter("numOfDaysActiveRounded", [](const R& r) { return r.numOfDaysActiveRounded(); })
        .Getter("accumAppTimeInMinutesRounded", [](const R& r) { return r.accumAppTimeInMinutesRounded(); });
    return t;
}
