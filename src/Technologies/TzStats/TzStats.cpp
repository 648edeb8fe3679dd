/*
 * Counts play time, sessions and active days in one TzStatsDb record, held jointly with the
 * datastore when there is one. Init fetches the record, updates its per-launch values and starts a
 * timer routine; each frame Step adds the elapsed time, raises the second and minute callbacks and
 * saves once a minute. Pause and resume keep the active days and restart the session time. The
 * first refreshed remote configuration after Init draws whether the user is sampled, then the
 * subscription ends. The FPS and memory displays share one overlay component.
 */
#include "Technologies/TzStats/TzStats.h"

#include "Technologies/TzStats/TzStatsOnGUI.h"
#include "platform/device/Device.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzKeyUtil.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzTechUtil.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <cmath>

int64_t TzStats::UtcDay(ModelTime t) {
    int64_t secs = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    // Rounds down for times before 1970 as well: -1 second gives (-1 - 86399) / 86400 = -1, where
    // a plain division would give 0 and merge that day with day 0.
    return secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
}

int TzStats::AccumAppTimeInSeconds() const { return static_cast<int>(std::floor(AppTimeInSeconds())); }
int TzStats::AccumAppTimeInMinutes() const { return static_cast<int>(std::floor(AppTimeInSeconds() / 60.0)); }
int TzStats::CurrentSessionTimeInSeconds() const { return static_cast<int>(std::floor(sessionTimeInSeconds)); }
int TzStats::CurrentSessionTimeInMinutes() const { return static_cast<int>(std::floor(sessionTimeInSeconds / 60.0)); }

std::string TzStats::NewUserGuid() {
    static const char* hex = "0123456789abcdef";
    std::string g;
    for (int i = 0; i < 32; ++i) {
        int v = eng::Random::Range(0, 16);
        if (i == 12) v = 4;                 // version 4
        // Keeps the two low bits of the draw and sets the top bit, giving 8, 9, a or b: a draw of
        // 14 becomes 8 + 2 = 10, written as a.
        if (i == 16) v = 8 + (v & 3);       // variant 10xx
        // The hyphen goes in before the digit at these positions, which gives groups of 8-4-4-4-12
        // and 36 characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) g += '-';
        g += hex[v & 15];
    }
    return g;
}

void TzStats::Init() {
    TzDatastore* store = TechMgr::Datastore();
    // Without a datastore the counters live in a fresh record for this run only, and the saves
    // further down are skipped.
    _db = store ? store->GetModel<TzStatsDb>() : std::make_shared<TzStatsDb>();
    TzStatsDb& d = *_db;
    // Counts changes of UTC date, not spans of 24 hours: first active at 23:50 and opened at 00:10
    // is already 1.
    d.numOfDaysInstalled = static_cast<int>(UtcDay(eng::UtcClock::Now()) - UtcDay(d.dateTimeFirstActive));
    if (d.numOfDaysActive < 0) d.numOfDaysActive = 0;
    // A comma-separated list with each version once, in the order first opened: "1.0" becomes
    // "1.0,1.1" after an update and stays so on later starts.
    if (d.appVersionsOpened.empty()) d.appVersionsOpened = TzKey::AppVersion;
    else if (!TzTechUtil::VersionListContains(d.appVersionsOpened, TzKey::AppVersion))
        d.appVersionsOpened += "," + TzKey::AppVersion;
    // Counts calls of Init, not resumes. Nothing is saved here; the new values reach the disk with
    // the next save, at a minute change or after the sampling draw.
    ++d.numOfSessions;
    if (d.userGuid.empty()) d.userGuid = NewUserGuid();
    m_isInit = true;
    StartRoutine("TimerEnumerator", TimerEnumerator());
    eng::Device::SetTargetFrameRate(TzKey::GameFps);
    if (!m_overlay) m_overlay = gameObject()->AddComponent<TzStatsOnGUI>();
    m_overlay->SetEnabled(false);
    if (TzRemote* remote = TechMgr::Remote()) {
        // Removing first keeps a repeated Init from leaving two subscriptions, which would draw
        // twice.
        remote->onRemoteConfigRefreshedDelegate.Remove(this);
        remote->onRemoteConfigRefreshedDelegate.Add(this, [this](bool isNew) { TzStats_onRemoteConfigRefreshedDelegate(isNew); });
    }
}

eng::Routine TzStats::TimerEnumerator() {
    for (;;) {
        // Unscaled time, so the counters go on at the real rate when the game is slowed or halted
        // through its time scale.
        Step(eng::Time::unscaledDeltaTime());
        co_await eng::NextFrame();
    }
}

void TzStats::Step(double unscaledDt) {
    if (!_db) return;
    _db->appTimeInSeconds += unscaledDt;
    sessionTimeInSeconds += unscaledDt;
    int64_t s = static_cast<int64_t>(std::floor(_db->appTimeInSeconds));
    // The last reported second is part of the record, so a restart does not report it again. A
    // long frame gives one callback, not one per second: from 10.9 to 14.1 only 14 is reported.
    if (_db->lastCallbackSecond < s) {
        _db->lastCallbackSecond = s;
        if (onEverySecondDelegate) onEverySecondDelegate(static_cast<int>(s));
    }
    int64_t m = static_cast<int64_t>(std::floor(_db->appTimeInSeconds / 60.0));
    if (_db->lastCallbackMinute < m) {
        _db->lastCallbackMinute = m;
        if (onEveryMinuteDelegate) onEveryMinuteDelegate(static_cast<int>(m));
        // The regular save. If the app is killed, about the last minute of counted time can be
        // lost.
        if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzStatsDb>();
    }
}

void TzStats::TzStats_onRemoteConfigRefreshedDelegate(bool) {
    TzRemote* remote = TechMgr::Remote();
    // Falls back to the default of a fresh record when no configuration is loaded, so there is
    // always a probability to draw against.
    float probability = remote && remote->HasConfig() ? remote->Config().TzAnalyticsSamplingProbability
                                                      : RemoteConfig().TzAnalyticsSamplingProbability;
    float draw = eng::Random::Range(0.f, 100.f);
    if (_db) {
        // The probability is a percentage: with 25, a draw of 24.9 puts the user in and 25 does
        // not. A miss leaves the flag as it was, so a user once in range stays in.
        if (draw < probability) _db->isUserInSampleRange = true;
        if (TzKey::EnableTechLogs)
            eng::Log::Info("samplingNumber : " + modelcodec::FloatText(draw) + "\nTzAnalyticsSamplingProbability : " +
                           modelcodec::FloatText(probability) + "\nisSamplingUserWhenFullLaunch : " +
                           (_db->isUserInSampleRange ? "True" : "False"));
        _db->isUserAlreadyBeSampled = true;
        if (TzDatastore* store = TechMgr::Datastore()) store->SaveModelToDisk<TzStatsDb>();
    }
    // One draw per Init: later refreshes in the same run no longer reach this method.
    if (remote) remote->onRemoteConfigRefreshedDelegate.Remove(this);
}

void TzStats::_OnApplicationPause(bool pauseStatus) {
    if (!m_isInit || !_db) return;
    isAppPaused = pauseStatus;
    ModelTime now = std::chrono::time_point_cast<std::chrono::seconds>(eng::UtcClock::Now());
    if (pauseStatus) {
        // Kept in the record only; the next save writes it.
        _db->dateTimeLastActive = now;
        return;
    }
    sessionTimeInSeconds = 0;
    // Compares the day of the last pause with today, so a resume after three days away adds 1, not
    // 3. Resuming on the same UTC day adds nothing.
    if (UtcDay(now) > UtcDay(_db->dateTimeLastActive)) ++_db->numOfDaysActive;
}

void TzStats::PrintStats() {
    std::string xml = _db ? TzTechUtil::ConvertObjectToXmlString(*_db, std::nullopt, false).value_or("") : "";
    eng::Log::Info("Printing TzStats...\n\n========== TZSTATS - APP STATS ==========\n\naccumAppTimeInSeconds=[ " +
                   std::to_string(AccumAppTimeInSeconds()) + " seconds ]\naccumAppTimeInMinutes=[ " +
                   std::to_string(_db ? _db->accumAppTimeInMinutes() : 0) + " minutes ]\nnumOfDaysInstalled=[ " +
                   std::to_string(_db ? _db->numOfDaysInstalled : 0) + " days ]\nnumOfDaysActive=[ " +
                   std::to_string(_db ? _db->numOfDaysActive : 0) +
                   " days ]\n\n========== TZSTATS - Game Stats ========== \n\n" + xml + "\n\n\n");
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("TzStats printed on log. See log.");
}

void TzStats::_PrintTzkey() {
    eng::Log::Info(TzKeyUtil::PrintTzKey());
    if (TzBackdoor* b = TechMgr::Backdoor()) b->SetStatus("Tz Constants printed on log. See log.");
}

void TzStats::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ TzStats ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("Stats Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
    b->AddButton("Print TzKey", [this] { _PrintTzkey(); });
    b->AddButton("Print TzStats", [this] { PrintStats(); });
    b->AddSpacing();
    b->AddButton("Show/Hide FPS", [this] { ShowFPS(); });
    b->AddButton("Show/Hide Memory", [this] { ShowMemory(); });
    b->AddButton("Change Color", [this] { ChangeColor(); });
}

void TzStats::ShowOverlayIfAny() {
    // The component stays enabled while either display is on, so hiding one does not hide the
    // other.
    if (m_overlay) m_overlay->SetEnabled(canShowFps || canShowMemory);
}

void TzStats::ShowFPS() {
    TzStatsOnGUI::m_LastUpdateShowTime = static_cast<float>(eng::Time::unscaledTime());
    canShowFps = !canShowFps;
    ShowOverlayIfAny();
}

void TzStats::ShowMemory() {
    if (m_overlay) {
        // Read before the flip below, so true means the display is about to be hidden and its
        // refreshing has to stop.
        if (canShowMemory) m_overlay->StopRefreshing();
        else m_overlay->StartRefreshing();
    }
    canShowMemory = !canShowMemory;
    ShowOverlayIfAny();
}

void TzStats::ChangeColor() {
    if (!m_overlay) return;
    // Any colour other than black turns black first, then the button switches between black and
    // white.
    m_overlay->textColor = m_overlay->textColor == eng::Color::Black() ? eng::Color::White() : eng::Color::Black();
}
