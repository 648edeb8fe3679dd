#pragma once
// The TzAnalytics plugin shell: switch, start-up, pause handling and its debug
// section. Its service comes with its own work.
#include "Technologies/BasePlugin.h"

#include <cstdint>


class TzAnalytics final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzAnalytics";

    void Init() override;

    void _OnApplicationPause(bool pauseStatus) override;
    /// Uploads the telemetry when allowed. Until the upload is built every
    /// request is refused (logged under the log switch) and counted.
    void PostDataToServerIfOk();
    int uploadRequests = 0;
    void _RegisterBackdoor() override;
    // Keeps a log switch of its own.
    bool LogEnabled() const override { return m_isLogEnabled; }
    void LogEnabled(bool value) override { m_isLogEnabled = value; }

    /// UTC seconds of the last pause; 0 before the first.
    int64_t pauseTimeUtcSeconds = 0;
    /// Telemetry periods opened in this run (a resume after more than 30 minutes opens one).
    int sessionPeriods = 0;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    bool m_isInit = false;
    bool m_isLogEnabled = false;
};

