/*
 * Brings up the analytics package and passes the game's events to it. Init starts the dependency
 * check and the routine DependencyCheck, which waits for the shared Answer and gives the status to
 * OnDependencyStatus on the main thread. That step turns collection on, identifies the user, asks
 * TzGeoip for the country and logs the opening event. The public setters and loggers go through
 * Ready, so a call made before the answer, or after a bad one, is dropped and not kept for later.
 */
#include "Technologies/TzGoogleAnalytics/TzGoogleAnalytics.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/AnalyticsAutoDB.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzStats/TzStats.h"
#include "Technologies/TzStats/TzStatsDb.h"
#include "platform/Log.h"

#include <ctime>

using eng::AnalyticsPackage;
using eng::DependencyStatus;

bool TzGoogleAnalytics::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzGoogleAnalytics; }

void TzGoogleAnalytics::Init() {
    if (!SwitchedOn()) return;
    // Means that the check was started, not that the package is usable; m_answered and
    // dependencyStatus tell the rest.
    m_isInit = true;
    eng::Log::Info("[TzGoogleAnalytics] Init: checking the analytics package");
    // Shared by the package's callback and the routine. The callback captures this pointer and not
    // the plugin, so a late answer still has somewhere to go.
    auto answer = std::make_shared<Answer>();
    // The package's thread only stores the answer; everything else waits for the main thread.
    AnalyticsPackage::CheckAndFixDependenciesAsync([answer](DependencyStatus s) {
        // The status is written before done. The reader waits for done, so once it sees true, the
        // status it loads is the one the package gave.
        answer->status = s;
        answer->done = true;
    });
    StartRoutine("DependencyCheck", DependencyCheck(answer));
}

// The routine owns its copy of the shared pointer for as long as it waits, which keeps the raw
// pointer in the wait condition valid.
eng::Routine TzGoogleAnalytics::DependencyCheck(std::shared_ptr<Answer> answer) {
    const Answer* a = answer.get();
    co_await eng::WaitUntil([a] { return a->done.load(); });
    OnDependencyStatus(a->status.load());
}

void TzGoogleAnalytics::OnDependencyStatus(DependencyStatus status) {
    // Stored before anything else, as Ready tests it. m_answered becomes true for a failed check
    // as well.
    dependencyStatus = status;
    m_answered = true;
    if (status != DependencyStatus::Available) {
        eng::Log::Error(std::string("[TzGoogleAnalytics] Could not resolve all dependencies: ") +
                        eng::DependencyStatusName(status));
        return;
    }
    LogInfo("Enabling data collection.");
    AnalyticsPackage::SetAnalyticsCollectionEnabled(true);

    LogInfo("Set User Property");
    std::string guid;
    // The analytics record's id comes first and the stats record's is the fallback. With neither,
    // the guid is passed on empty.
    if (TzDatastore* store = TechMgr::Datastore()) guid = store->GetModel<AnalyticsAutoDB>()->userGuid;
    if (guid.empty() && TechMgr::Stats() && TechMgr::Stats()->db()) guid = TechMgr::Stats()->db()->userGuid;
    AnalyticsPackage::SetUserId(guid);

    if (TzKey::EnableTzGeoip)
        if (TzGeoip* geoip = TechMgr::Geoip())
            geoip->DetectCountry([](bool, const std::string& isoCode, const std::string&, const GeoipData::Names*) {
                if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("Detect Done");
                // Runs inside DetectCountry when the country is already stored, otherwise when the
                // web reply is in, which can be after App_First_Open was logged.
                AnalyticsPackage::SetUserProperty("country", isoCode);
            });

    // Every start sends it, dated with the first activity: the servers count it so.
    LogInfo("First App Open");
    // Without a stats record the date stays at the clock's epoch, and the event carries "Thursday,
    // January 1, 1970".
    std::chrono::system_clock::time_point first{};
    if (TechMgr::Stats() && TechMgr::Stats()->db()) first = TechMgr::Stats()->db()->dateTimeFirstActive;
    AnalyticsPackage::LogEvent("App_First_Open", "DateTime", LongDate(first));
}

// The names come from fixed English tables, so the text does not vary with the device's language
// or time zone. tm_wday counts from Sunday as 0, tm_mon from January as 0 and tm_year from 1900: a
// tm_year of 126 prints 2026.
std::string TzGoogleAnalytics::LongDate(std::chrono::system_clock::time_point t) {
    std::time_t s = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&s, &tm);
    static const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    return std::string(kDays[tm.tm_wday]) + ", " + kMonths[tm.tm_mon] + " " + std::to_string(tm.tm_mday) + ", " +
           std::to_string(tm.tm_year + 1900);
}

// False until the check has answered Available, so it covers the time before Init too.
bool TzGoogleAnalytics::Ready() const {
    if (dependencyStatus == DependencyStatus::Available) return true;
    LogInfo("Dependency status is not available");
    return false;
}

void TzGoogleAnalytics::SetAnalyticsEnable(bool isEnable) {
    if (Ready()) AnalyticsPackage::SetAnalyticsCollectionEnabled(isEnable);
}
void TzGoogleAnalytics::SetCurrentScreen(const std::string& currentScreenName, const std::string& currentClassName) {
    if (Ready()) AnalyticsPackage::SetCurrentScreen(currentScreenName, currentClassName);
}
// Replaces the guid that OnDependencyStatus set at the start.
void TzGoogleAnalytics::SetUserId(const std::string& userId) {
    if (Ready()) AnalyticsPackage::SetUserId(userId);
}
void TzGoogleAnalytics::SetUserProperty(const std::string& propertyName, const std::string& propertyValue) {
    if (Ready()) AnalyticsPackage::SetUserProperty(propertyName, propertyValue);
}
void TzGoogleAnalytics::LogEmptyEvent(const std::string& eventName) {
    if (Ready()) AnalyticsPackage::LogEvent(eventName);
}
void TzGoogleAnalytics::LogIntParameterEvent(const std::string& eventName, const std::string& parameterName,
                                             int parameterValue) {
    if (Ready()) AnalyticsPackage::LogEvent(eventName, parameterName, parameterValue);
}
void TzGoogleAnalytics::LogFloatParameterEvent(const std::string& eventName, const std::string& parameterName,
                                               float parameterValue) {
    // Widened to double, the value keeps the float's rounding: 0.1f arrives as about 0.1000000015.
    if (Ready()) AnalyticsPackage::LogEvent(eventName, parameterName, static_cast<double>(parameterValue));
}

void TzGoogleAnalytics::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    // The switches are read at registration; while they are off the panel gets no section for this
    // plugin.
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzGoogleAnalytics ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzGoogleAnalytics Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddSpacing();
    // The test buttons use the public methods, so they send nothing until Ready is true.
    b->AddButton("Log Empty Event", [this] { LogEmptyEvent("Backdoor_Test"); });
    b->AddButton("Set user ID", [this] {
        if (TzNativeHelper* native = TechMgr::NativeHelper())
            native->OpenKeyboard(
                "Enter user ID",
                [this](const std::string& id) {
                    // An empty entry leaves the present user id alone.
                    if (!id.empty()) SetUserId(id);
                },
                TzNativeHelper::TouchScreenKeyboardType::Default, true, false, false, false, "");
    });
    b->AddButton("Set user Property", [this] { SetUserProperty("favorite_food", "vardune"); });
}
