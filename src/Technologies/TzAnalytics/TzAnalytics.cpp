#include "Technologies/TzAnalytics/TzAnalytics.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "platform/Time.h"


bool TzAnalytics::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzAnalytics; }

void TzAnalytics::Init() {
    m_isInit = true;
    LogInfo("[TzAnalytics] Init");
}



void TzAnalytics::_OnApplicationPause(bool pauseStatus) {
    if (!m_isInit) return;
    int64_t now = eng::UtcClock::NowSeconds();
    if (pauseStatus) {
        pauseTimeUtcSeconds = now;
    } else if (pauseTimeUtcSeconds > 0 && now - pauseTimeUtcSeconds > 30 * 60) {
        ++sessionPeriods;
        LogInfo("[TzAnalytics] new telemetry period after " + std::to_string(now - pauseTimeUtcSeconds) + " s away");
    }
}

void TzAnalytics::PostDataToServerIfOk() {
    ++uploadRequests;
    LogInfo("[TzAnalytics] PostDataToServerIfOk: upload not available in this build");
}

void TzAnalytics::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzAnalytics ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzAnalytics Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

