#pragma once
// The stats clock: app time and session time grow every frame; subscribers
// hear once per new whole second and once per new whole minute of app time,
// and each new minute saves the record. Counts starts, days installed and
// active days (a resume on a later UTC date than the last pause), keeps the
// user id and draws the telemetry sample at the first remote refresh.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzStats/TzStatsDb.h"
#include "platform/anim/Routine.h"

#include <functional>
#include <memory>

class TzStats final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzStats";
    using OnEverySecondDelegate = std::function<void(int appTimeInSecond)>;
    using OnEveryMinuteDelegate = std::function<void(int appTimeInMinute)>;

    /// App time since this start or the last resume, seconds; not stored.
    double sessionTimeInSeconds = 0;
    /// Setting one replaces the subscriber.
    OnEverySecondDelegate onEverySecondDelegate;
    OnEveryMinuteDelegate onEveryMinuteDelegate;
    bool isAppPaused = false;
    bool canShowMemory = false;
    bool canShowFps = false;

    void Init() override;
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The record loaded by Init; null before.
    TzStatsDb* db() const { return _db.get(); }
    bool IsInit() const { return m_isInit; }

    double AppTimeInSeconds() const { return _db ? _db->appTimeInSeconds : 0; }
    int AccumAppTimeInSeconds() const;
    int AccumAppTimeInMinutes() const;
    int CurrentSessionTimeInSeconds() const;
    int CurrentSessionTimeInMinutes() const;

    void PrintStats();
    /// The debug panel's overlay switches.
    void ShowFPS();
    void ShowMemory();
    void ChangeColor();
    class TzStatsOnGUI* Overlay() const { return m_overlay; }
    void _PrintTzkey();

    /// One clock step of `unscaledDt` seconds (the routine's body, per frame).
    void Step(double unscaledDt);

    /// Whole UTC days since the epoch of a time.
    static int64_t UtcDay(ModelTime t);

private:
    void ShowOverlayIfAny();
    class TzStatsOnGUI* m_overlay = nullptr;
    eng::Routine TimerEnumerator();
    void TzStats_onRemoteConfigRefreshedDelegate(bool isNewVersion);
    static std::string NewUserGuid();

    bool m_isInit = false;
    std::shared_ptr<TzStatsDb> _db;
};
