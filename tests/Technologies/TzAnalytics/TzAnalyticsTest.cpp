// The telemetry plugin offline: its record, events, switches, refresh before
// an upload, the survey's hook and its debug section.
#include "Technologies/TzAnalytics/TzAnalytics.h"

#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "Technologies/TzNativeHelper/TzNativeHelper.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

namespace {

using Values = std::vector<AnalyticsAutoDB::Event::Value>;

// Adds a start and a simulated restart of the game to the shared fixture, so that a test can tell
// what lives in memory from what was stored.
class TzAnalyticsTest : public testsupport::TechFixture {
protected:
    // Switches the plugin's log on, because many tests below prove a refusal by the line it logs.
    // TzKey switches that should affect startup must be set before this call.
    TzAnalytics* Start() {
        StartHost();
        TzAnalytics* a = TechMgr::Analytics();
        a->LogEnabled(true);
        return a;
    }
    // Saves, then tears the game down and starts it again on the stored preferences. The save has
    // to come before the world is destroyed, and both singletons are reset before the new world
    // exists so that nothing of the old run is carried over. Pointers taken earlier are dead
    // afterwards; use the returned one.
    TzAnalytics* Restart() {
        Frames(2);
        TechMgr::SaveAllNow();
        m_world.reset();
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        OpenPrefs();
        m_world = std::make_unique<eng::World>();
        return Start();
    }
};

} // namespace

TEST_F(TzAnalyticsTest, EventsAreNumberedStoredAndStopPastTheSize) {
    TzAnalytics* a = Start();
    a->LogEvent("open", {{"level", 3}});
    a->LogEvent("open", {});
    ASSERT_EQ(a->m_autoDb->events.size(), 2u);
    EXPECT_EQ(a->m_autoDb->events[0].index, 1);
    EXPECT_EQ(a->m_autoDb->events[1].index, 2);
    EXPECT_EQ(a->m_autoDb->events[0].values.at(0).label, "level");
    EXPECT_EQ(a->m_autoDb->events[0].versionCode, "u4");
    EXPECT_EQ(a->m_autoDb->numOfEvents, 2);
    // The record reaches the preferences a little later than the call that changed it, so frames
    // pass before the stored text is read.
    Frames(2);
    EXPECT_NE(m_prefs->GetString("AnalyticsAutoDB", "").find(R"("numOfEvents":2)"), std::string::npos);

    eng::LogCapture log;
    // The size is the sum of sessions and events. The next event brings it to 1998 + 3 = 2001, and
    // from then on all three logging calls are refused, each with its own log line.
    a->m_autoDb->numOfSessions = 1998;
    a->LogEvent("at the edge", {}); // 1998 + 2 = 2000: allowed
    EXPECT_EQ(a->m_autoDb->numOfEvents, 3);
    a->LogEvent("past it", {});
    a->LogEventOnce("past it", {});
    a->LogHighestStageOrderPassed(9);
    EXPECT_EQ(a->m_autoDb->numOfEvents, 3);
    // Still the default of a fresh record: the refused call with stage 9 must not have touched it.
    EXPECT_EQ(a->m_autoDb->highestStageOrderPassed, -1);
    EXPECT_TRUE(log.Contains("[TzAnalytics].LogEvent: isOverSize"));
    EXPECT_TRUE(log.Contains("[TzAnalytics].LogEventOnce: isOverSize"));
    EXPECT_TRUE(log.Contains("[TzAnalytics].LogHighestStageOrderPass: isOverSize"));
    EXPECT_TRUE(a->isOverSize());
}

TEST_F(TzAnalyticsTest, AnEventLoggedOnceStaysLoggedAfterARestart) {
    TzAnalytics* a = Start();
    a->LogEventOnce("first_open", {});
    eng::LogCapture log;
    a->LogEventOnce("first_open", {});
    EXPECT_TRUE(log.Contains("[TzAnalytics].LogEventOnce: Event exist."));
    // Differs from the first name only by its capital, so it counts as a new event and the total
    // becomes 2.
    a->LogEventOnce("First_open", {}); // names are compared exactly
    EXPECT_EQ(a->m_autoDb->numOfEvents, 2);

    // The count stays at 2 only if the list of names already logged was stored and read back; a
    // list held in memory alone would let the event through again.
    a = Restart();
    a->LogEventOnce("first_open", {});
    EXPECT_EQ(a->m_autoDb->numOfEvents, 2);
}

TEST_F(TzAnalyticsTest, TheHighestStageOnlyRisesAndTheRobotFlagIsStored) {
    TzAnalytics* a = Start();
    a->LogHighestStageOrderPassed(5);
    // A lower stage after a higher one is ignored, so replaying stage 3 cannot lower the stored 5.
    a->LogHighestStageOrderPassed(3);
    EXPECT_EQ(a->m_autoDb->highestStageOrderPassed, 5);
    a->ConfirmImNotRobot();
    Frames(2);
    EXPECT_NE(m_prefs->GetString("AnalyticsAutoDB", "").find(R"("imNotRobot":true)"), std::string::npos);
}

TEST_F(TzAnalyticsTest, SwitchedOffNothingIsLoggedOrUploaded) {
    // Set before the start, since the host decides there whether to initialise the plugin.
    TzKey::EnableTzAnalytics = false;
    TzAnalytics* a = Start();
    EXPECT_FALSE(a->IsInit());
    eng::LogCapture log;
    a->Init(); // as the host would not: it tells why
    EXPECT_TRUE(log.Contains("[TzAnalytics].Init(): failed, please check the following settings:"));
    EXPECT_FALSE(a->IsInit());
    // Kept for comparison: a plugin that is switched off must not stamp the pause time either,
    // although the host still receives the pause.
    const ModelTime pausedAt = a->m_autoDb->lastAppPausedAt;
    Singleton<TechMgr>::Instance()->OnApplicationPause(true);
    EXPECT_EQ(a->m_autoDb->lastAppPausedAt, pausedAt);
    a->LogEvent("x", {});
    // Both calls must return without effect: the flag stays false, and no upload is marked as
    // running.
    a->ConfirmImNotRobot();
    a->PostDataToServerIfOk();
    EXPECT_EQ(a->m_autoDb->numOfEvents, 0);
    EXPECT_FALSE(a->m_autoDb->imNotRobot);
    EXPECT_FALSE(a->isPostingData);
    EXPECT_TRUE(log.Contains("[TzAnalytics].LogEvent: TzKey or Remote not enable"));
    EXPECT_TRUE(log.Contains("[TzAnalytics].PostDataToServer: failed, please check the following settings:"));
}

TEST_F(TzAnalyticsTest, TheRefreshBeforeAnUploadFillsTheInstallsFacts) {
    TzAnalytics* a = Start();
    // A reference into the live record, so each refresh below shows through it without fetching
    // the record again.
    AnalyticsAutoDB& r = *a->m_autoDb;
    r.country = "FR";
    a->UpdateFieldsBeforeUploading();
    // The second refresh under the same version must not add another "u4" to the version history
    // checked below.
    a->UpdateFieldsBeforeUploading();
    EXPECT_EQ(r.sku, "tamblo");
    EXPECT_EQ(r.versionCode, "u4");
    // By default the collection name is the sku followed by the version code: "tamblo" and "u4"
    // give "tamblou4".
    EXPECT_EQ(r.mongoDbCollectionName, "tamblou4");
    EXPECT_EQ(r.userGuid, TechMgr::Stats()->db()->userGuid);
    EXPECT_EQ(r.uniqueDeviceID, TechMgr::NativeHelper()->GetUniqueDeviceID());
    EXPECT_EQ(r.platform, "Android");
    EXPECT_EQ(r.country, "FR") << "kept while the geo-IP lookup has not succeeded";
    EXPECT_EQ(r.firstActivityAt, SortableTime(TechMgr::Stats()->db()->dateTimeFirstActive));
    EXPECT_EQ(r.versionHistory, std::vector<std::string>{"u4"});

    // A custom name takes precedence over the derived one, which would otherwise become "tamblou5"
    // with the version set on the next line.
    a->SetCustomMongoDbCollectionName("tamblo_custom");
    TzKey::ProjectVersionCode = "u5";
    // Stands in for a finished lookup. Once the geo-IP record holds a country code, the refresh
    // overwrites the earlier "FR" with it.
    TechMgr::Geoip()->m_db->country.iso_code = "JP";
    a->UpdateFieldsBeforeUploading();
    EXPECT_EQ(r.mongoDbCollectionName, "tamblo_custom");
    EXPECT_EQ(r.country, "JP");
    EXPECT_EQ(r.versionHistory, (std::vector<std::string>{"u4", "u5"}));
}

TEST_F(TzAnalyticsTest, TheSurveyAndTheOtherPluginsShareTheStoredRecord) {
    TzAnalytics* a = Start();
    auto record = TechMgr::Datastore()->GetModel<AnalyticsAutoDB>();
    // Compares pointers, not contents: the plugin and the datastore must hold the same object, or
    // changes made through one would be missed by the other.
    EXPECT_EQ(record.get(), a->m_autoDb.get());
    ASSERT_TRUE(TzNativeHelper::ViralSurveyScore);
    // The hook returns the address of the field itself, so a score written through it lands
    // directly in the stored record.
    EXPECT_EQ(TzNativeHelper::ViralSurveyScore(), &record->viralSurveyScore);
}

TEST_F(TzAnalyticsTest, TheDebugSectionRunsTheOperations) {
    TzAnalytics* a = Start();
    TzBackdoor* b = TechMgr::Backdoor();
    // Press looks for rows by section and label, so the panel has to be built first; it need not
    // be shown.
    b->BuildPanel();
    eng::LogCapture log;
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "Enter Player Name", "ann"));
    EXPECT_EQ(a->m_autoDb->playerName, "ann");
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "Log Event"));
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "Log Event Once"));
    // The repeat adds nothing, which is why two events, not three, are expected from the three
    // presses.
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "Log Event Once"));
    ASSERT_EQ(a->m_autoDb->events.size(), 2u);
    EXPECT_EQ(a->m_autoDb->events[0].name, "TzBackdoor_test");
    EXPECT_EQ(a->m_autoDb->events[0].values.at(0).label, "accumAppTimeInSeconds");
    EXPECT_EQ(a->m_autoDb->events[0].values.at(1).label, "numOfSessions");
    EXPECT_EQ(a->m_autoDb->events[1].name, "TzBackdoor_once");
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "I'm defnitely not Robot!"));
    EXPECT_TRUE(a->m_autoDb->imNotRobot);
    EXPECT_TRUE(log.Contains("Cool, I'm sure you are not, so isn't me."));
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "Print Data (Json)"));
    // The blank after the colon belongs to the indented form; the compact upload text has none
    // there.
    EXPECT_TRUE(log.Contains("\"playerName\": \"ann\""));
    ASSERT_TRUE(b->Press("[ TzAnalytics ]", "Enable/Disable Logs"));
    // Start() had switched the log on, so one press of the toggle turns it off.
    EXPECT_EQ(b->Status(), "TzAnalytics Log Enabled = False");
}
