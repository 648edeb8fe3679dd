#pragma once
// The desktop stand-in of the mobile analytics package: a dependency check
// that answers off the caller's thread (a worker of the job queue), as the
// package does, then data
// collection, the user id, user properties, screens and events. While
// collection is on, each call is sent through PackageUplink
// ("/packages/analytics"), and so is each change of the switch; while it is
// off, nothing else is.
//
// The check's answer comes from the setting "packages.analytics.dependencyStatus"
// (a DependencyStatus name, "Available" by default), so other answers can be tried.
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace eng {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus s);

class AnalyticsPackage {
public:
    /// Checks the package's dependencies; `onDone` runs once, on another thread,
    /// unless the app goes first.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
    /// The thread the last answer came from (tests).
    static std::thread::id LastAnswerThread();

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool AnalyticsCollectionEnabled();
    static void SetUserId(std::string_view userId);
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameter, std::string_view value);
    static void LogEvent(std::string_view name, std::string_view parameter, int value);
    static void LogEvent(std::string_view name, std::string_view parameter, double value);
    /// Collection off and no answer thread recorded (tests).
    static void Reset();
};

} // namespace eng
