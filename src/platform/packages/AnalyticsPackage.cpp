/*
 * Turns analytics calls into form fields and hands them to PackageUplink while one process-wide
 * switch, off at the start, is on. The dependency check takes a separate path: it reads its answer
 * from the settings on the caller's thread, then posts it to a worker that records its thread id
 * and runs the callback. The switch is atomic and the thread id has a mutex, since the worker
 * writes it while others may read it.
 */
#include "platform/packages/AnalyticsPackage.h"

#include "platform/JobQueue.h"
#include "platform/packages/PackageUplink.h"
#include "platform/storage/Settings.h"

#include <atomic>
#include <mutex>

namespace eng {
namespace {

std::atomic<bool> s_collection{false};
std::mutex s_threadMutex;
std::thread::id s_answerThread;

void Send(const char* kind, std::string_view name, WebPairs more = {}) {
    if (!s_collection) return;
    // The common fields come first, then the extras: LogEvent("level", "n", 3) sends kind=event,
    // name=level, parameter=n, value=3.
    WebPairs fields{{"kind", kind}, {"name", std::string(name)}};
    fields.insert(fields.end(), more.begin(), more.end());
    PackageUplink::Send("/packages/analytics", fields);
}

// The answers' worker: a stop of the queue, when the app goes, drops an answer
// not yet given, so none arrives after the app.
JobStrand& Answers() {
    static JobStrand strand("analytics answer");
    return strand;
}

} // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AnalyticsPackage::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    // Read here, on the caller's thread: the settings are not shared with threads.
    std::string wanted = Settings::Current().GetString("packages.analytics.dependencyStatus", "Available");
    DependencyStatus status = DependencyStatus::UnavailableOther;
    // Matches the setting against each status name, case-sensitively; unknown text keeps
    // UnavailableOther. The loop needs the enum values to be consecutive with UnavailableOther
    // last, as a status added after it would not be tried.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
        if (wanted == DependencyStatusName(static_cast<DependencyStatus>(i))) status = static_cast<DependencyStatus>(i);
    Answers().Post([status, onDone = std::move(onDone)] {
        {
            // The lock ends before onDone runs, so the callback can call LastAnswerThread or Reset
            // without deadlocking on this non-recursive mutex.
            std::lock_guard lock(s_threadMutex);
            s_answerThread = std::this_thread::get_id();
        }
        if (onDone) onDone(status);
    });
}

// Gives a default id, equal to no running thread, until the first answer or after Reset.
std::thread::id AnalyticsPackage::LastAnswerThread() {
    std::lock_guard lock(s_threadMutex);
    return s_answerThread;
}

void AnalyticsPackage::SetAnalyticsCollectionEnabled(bool enabled) {
    s_collection = enabled;
    // Bypasses the local Send, whose gate would swallow the "off" report; a call that repeats the
    // current state is reported too.
    PackageUplink::Send("/packages/analytics", {{"kind", "collection"}, {"name", enabled ? "on" : "off"}});
}
bool AnalyticsPackage::AnalyticsCollectionEnabled() { return s_collection; }

void AnalyticsPackage::SetUserId(std::string_view userId) { Send("user_id", userId); }
void AnalyticsPackage::SetUserProperty(std::string_view name, std::string_view value) {
    Send("user_property", name, {{"value", std::string(value)}});
}
void AnalyticsPackage::SetCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    Send("screen", screenName, {{"class", std::string(screenClass)}});
}
void AnalyticsPackage::LogEvent(std::string_view name) { Send("event", name); }
void AnalyticsPackage::LogEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    Send("event", name, {{"parameter", std::string(parameter)}, {"value", std::string(value)}});
}
void AnalyticsPackage::LogEvent(std::string_view name, std::string_view parameter, int value) {
    Send("event", name, {{"parameter", std::string(parameter)}, {"value", std::to_string(value)}});
}
void AnalyticsPackage::LogEvent(std::string_view name, std::string_view parameter, double value) {
    // std::to_string writes six decimals, so 0.5 is sent as "0.500000" and 0.0000001 as
    // "0.000000".
    Send("event", name, {{"parameter", std::string(parameter)}, {"value", std::to_string(value)}});
}

// Unlike switching collection off, this reports nothing; an answer already posted can still record
// its thread afterwards.
void AnalyticsPackage::Reset() {
    s_collection = false;
    std::lock_guard lock(s_threadMutex);
    s_answerThread = {};
}

} // namespace eng
