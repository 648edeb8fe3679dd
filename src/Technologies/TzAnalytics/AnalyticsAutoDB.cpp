/*
 * Fills and describes the telemetry record. Constructing a record or an event stamps it with the
 * current second; later the install's facts are pulled from the configuration and from whichever
 * service plugins exist, so they are only as fresh as the last refresh. The field tables at the
 * end tie each member to its stored key and are built once, on first use. They are separate from
 * the upload's own list, so a new member is stored only when added here and sent only when added
 * there.
 */
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"

#include "Technologies/TzKey.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzPlatform.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
// Drops the fraction of a second, so a kept time and its text form from SortableTime describe the
// same instant.
ModelTime NowToTheSecond() { return std::chrono::time_point_cast<std::chrono::seconds>(eng::UtcClock::Now()); }
} // namespace

// Fixed widths with the largest unit first make text order equal time order for four-digit years.
// The result is UTC, hence the closing Z.
std::string SortableTime(ModelTime t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    char buf[96];
    // tm counts years from 1900 and months from 0: a tm_year of 126 and a tm_mon of 11 print as
    // 2026-12. Even six ints at their widest, 11 characters each, need 73 bytes with separators
    // and terminator, so the buffer is never cut.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

// Members are initialised in declaration order, and currentSessionStartAt is declared before
// lastAppPausedAt, so the copy reads a set value. Swapping those declarations would break it. Both
// clocks start equal.
AnalyticsAutoDB::AnalyticsAutoDB()
    : bucketNumber(eng::Random::Range(0, 10000)),
      currentSessionStartAt(NowToTheSecond()),
      lastAppPausedAt(currentSessionStartAt) {}

// App time is 0 while the host has no stats plugin, so an event can be made that early.
AnalyticsAutoDB::Event::Event()
    : createdAt(SortableTime(NowToTheSecond())),
      versionCode(TzKey::ProjectVersionCode),
      appTimeInSeconds(TechMgr::Stats() ? TechMgr::Stats()->AccumAppTimeInSeconds() : 0) {}

// Delegates first so that the stamps are set before the caller's data goes in. The parameters hide
// the members of the same name, hence the explicit this.
AnalyticsAutoDB::Event::Event(int number, std::string name, const std::vector<Value>& values) : Event() {
    index = number;
    this->name = std::move(name);
    this->values.insert(this->values.end(), values.begin(), values.end());
}

// Each source may be absent; its fields then keep their previous, possibly stored, values instead
// of being blanked. A non-null sdb implies a non-null stats, which the later block relies on.
void AnalyticsAutoDB::__UpdateFieldsBeforeUploading() {
    TzStats* stats = TechMgr::Stats();
    const TzStatsDb* sdb = stats ? stats->db() : nullptr;
    sku = TzKey::Sku;
    if (sdb) userGuid = sdb->userGuid;
    if (TzNativeHelper* native = TechMgr::NativeHelper()) uniqueDeviceID = native->GetUniqueDeviceID();
    versionCode = TzKey::ProjectVersionCode;
    // Needs sku and versionCode set above. The name is composed once and then kept: sku "abc" with
    // version "12" gives "abc12", and the record still says "abc12" after an update to "13".
    if (mongoDbCollectionName.empty()) mongoDbCollectionName = sku + versionCode;
    if (sdb) hasOpenedBackdoor = sdb->hasOpenedBackdoor;
    platform = "Editor";
    if (TzPlatform::IsAndroid) platform = "Android";
    else if (TzPlatform::IsIOS) platform = "IOS";
    // An unknown country leaves the last known one in place.
    if (TzGeoip* geoip = TechMgr::Geoip(); geoip && geoip->m_db && !geoip->m_db->country.iso_code.empty())
        country = geoip->m_db->country.iso_code;
    language = TzPlatform::LanguageName();
    if (sdb) {
        totalAppTimeInSeconds = stats->AccumAppTimeInSeconds();
        numOfDaysInstalled = sdb->numOfDaysInstalled;
        numOfDaysActive = sdb->numOfDaysActive;
        firstActivityAt = SortableTime(sdb->dateTimeFirstActive);
        lastActivityAt = SortableTime(sdb->dateTimeLastActive);
    }
    // Adds a version the first time it is seen, so the list stays in order of first use and
    // repeated uploads do not grow it.
    if (std::find(versionHistory.begin(), versionHistory.end(), TzKey::ProjectVersionCode) == versionHistory.end())
        versionHistory.push_back(TzKey::ProjectVersionCode);
}

void AnalyticsAutoDB::AddSession(Session row) {
    sessions.push_back(std::move(row));
    // Removes the whole excess from the front, not just one row: 2005 rows lose their first five.
    // Row indexes and numOfSessions are left alone, so an index is not a position in the list.
    if (sessions.size() > MaxSessionRows)
        sessions.erase(sessions.begin(), sessions.begin() + static_cast<std::ptrdiff_t>(sessions.size() - MaxSessionRows));
}

const ModelFieldTable<RateUsData>& RateUsData::Fields() {
    using R = RateUsData;
    static const auto t = ModelFieldTable<R>()
        .Add("RateUsMode", &R::RateUsMode)
        .Add("IsPositiveButtonClicked", &R::IsPositiveButtonClicked)
        .Add("IsGoToStore", &R::IsGoToStore);
    return t;
}

const ModelFieldTable<GIFData>& GIFData::Fields() {
    using R = GIFData;
    static const auto t = ModelFieldTable<R>()
        .Add("fileName", &R::fileName)
        .Add("url", &R::url)
        .Add("RecordingTimeInSecond", &R::RecordingTimeInSecond)
        .Add("savingTimeInSecond", &R::savingTimeInSecond)
        .Add("uploadTimeInSecond", &R::uploadTimeInSecond)
        .Add("fileSizeInMB", &R::fileSizeInMB);
    return t;
}

const ModelFieldTable<AnalyticsAutoDB::Event::Value>& AnalyticsAutoDB::Event::Value::Fields() {
    using R = Value;
    static const auto t = ModelFieldTable<R>().Add("label", &R::label).Add("value", &R::value);
    return t;
}

const ModelFieldTable<AnalyticsAutoDB::Event>& AnalyticsAutoDB::Event::Fields() {
    using R = Event;
    static const auto t = ModelFieldTable<R>()
        .Add("index", &R::index)
        .Add("name", &R::name)
        .Add("createdAt", &R::createdAt)
        .Add("versionCode", &R::versionCode)
        .Add("appTimeInSeconds", &R::appTimeInSeconds)
        .Add("values", &R::values);
    return t;
}

const ModelFieldTable<AnalyticsAutoDB::Session>& AnalyticsAutoDB::Session::Fields() {
    using R = Session;
    // Times are stored both as date-times and as text; the upload sends only the text pair.
    static const auto t = ModelFieldTable<R>()
        .Add("index", &R::index)
        .Add("sessionStartsAtDT", &R::sessionStartsAtDT)
        .Add("sessionEndsAtDT", &R::sessionEndsAtDT)
        .Add("sessionStartsAt", &R::sessionStartsAt)
        .Add("sessionEndsAt", &R::sessionEndsAt)
        .Add("sessionLengthInSecs", &R::sessionLengthInSecs)
        .Add("sessionGapInMinutes", &R::sessionGapInMinutes);
    return t;
}

const ModelFieldTable<AnalyticsAutoDB>& AnalyticsAutoDB::Fields() {
    using R = AnalyticsAutoDB;
    // Includes the run-time fields, which must survive a restart. Changing a key string cuts the
    // member off from data stored under the old one.
    static const auto t = ModelFieldTable<R>()
        .Add("sku", &R::sku)
        .Add("playerName", &R::playerName)
        .Add("userGuid", &R::userGuid)
        .Add("uniqueDeviceID", &R::uniqueDeviceID)
        .Add("versionCode", &R::versionCode)
        .Add("mongoDbCollectionName", &R::mongoDbCollectionName)
        .Add("hasOpenedBackdoor", &R::hasOpenedBackdoor)
        .Add("platform", &R::platform)
        .Add("country", &R::country)
        .Add("language", &R::language)
        .Add("totalAppTimeInSeconds", &R::totalAppTimeInSeconds)
        .Add("numOfDaysInstalled", &R::numOfDaysInstalled)
        .Add("numOfDaysActive", &R::numOfDaysActive)
        .Add("firstActivityAt", &R::firstActivityAt)
        .Add("lastActivityAt", &R::lastActivityAt)
        .Add("numOfSessions", &R::numOfSessions)
        .Add("numOfEvents", &R::numOfEvents)
        .Add("numOfTimesDataUploaded", &R::numOfTimesDataUploaded)
        .Add("tunerSelectedSetOrder", &R::tunerSelectedSetOrder)
        .Add("tunerSelectedDifficultyLevel", &R::tunerSelectedDifficultyLevel)
        .Add("viralSurveyScore", &R::viralSurveyScore)
        .Add("highestStageOrderPassed", &R::highestStageOrderPassed)
        .Add("versionHistory", &R::versionHistory)
        .Add("events", &R::events)
        .Add("sessions", &R::sessions)
        .Add("RateUsDataList", &R::RateUsDataList)
        .Add("bucketNumber", &R::bucketNumber)
        .Add("AppDbSchemaVersion", &R::AppDbSchemaVersion)
        .Add("dbSchemaVersion", &R::dbSchemaVersion)
        .Add("uniqueEventNameLog", &R::uniqueEventNameLog)
        .Add("currentSessionStartAt", &R::currentSessionStartAt)
        .Add("currentSessionTimeInSecs", &R::currentSessionTimeInSecs)
        .Add("lastAppPausedAt", &R::lastAppPausedAt)
        .Add("imNotRobot", &R::imNotRobot);
    return t;
}
