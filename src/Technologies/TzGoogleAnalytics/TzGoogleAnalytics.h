#pragma once
// The wrapper of the mobile analytics package. Init starts the package's
// dependency check, which answers on another thread; the answer is only
// stored there, and handled on the main thread by the routine
// "DependencyCheck": data collection on, the user id, the country property
// and, at every start, the event "App_First_Open". Every operation
// forwards to the package only while the answer is Available.
#include "Technologies/BasePlugin.h"
#include "platform/anim/Routine.h"
#include "platform/packages/AnalyticsPackage.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

class TzGoogleAnalytics final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzGoogleAnalytics";

    /// The package's readiness; not available until the check answers.
    eng::DependencyStatus dependencyStatus = eng::DependencyStatus::UnavailableOther;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    void SetAnalyticsEnable(bool isEnable);
    void SetCurrentScreen(const std::string& currentScreenName, const std::string& currentClassName);
    void SetUserId(const std::string& userId);
    void SetUserProperty(const std::string& propertyName, const std::string& propertyValue);
    void LogEmptyEvent(const std::string& eventName);
    void LogIntParameterEvent(const std::string& eventName, const std::string& parameterName, int parameterValue);
    void LogFloatParameterEvent(const std::string& eventName, const std::string& parameterName, float parameterValue);

    /// The long date form of the first-active time: "Sunday, December 27, 2026" (UTC).
    static std::string LongDate(std::chrono::system_clock::time_point t);
    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }
    /// The check's answer has been handled.
    bool IsAnswered() const { return m_answered; }

private:
    /// Written by the package's thread, read by the main thread.
    struct Answer {
        std::atomic<bool> done{false};
        std::atomic<eng::DependencyStatus> status{eng::DependencyStatus::UnavailableOther};
    };
    eng::Routine DependencyCheck(std::shared_ptr<Answer> answer);
    void OnDependencyStatus(eng::DependencyStatus status);
    bool Ready() const;

    bool m_isInit = false;
    bool m_answered = false;
};
