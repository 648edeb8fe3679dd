/*
 * Checks the usage record: sessions, installed and active days, app time, opened versions and the
 * sampling draw. The clock is pinned a minute before midnight UTC, so a short step decides whether
 * the date changes. Tests start the host, set fields of the record directly, then step time or
 * send pause and resume, and read the counters back. A restart is played by tearing the fixture
 * down and setting it up again.
 */
#include "Technologies/TzStats/TzStats.h"

#include "Technologies/TzRemote/TzRemote.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// 2024-03-10 23:59:00 UTC
const eng::UtcClock::TimePoint kLateEvening = system_clock::from_time_t(1710115140);

class TzStatsTest : public testsupport::TechFixture {
protected:
    void SetUp() override {
        // Pinned before the base set-up so that the host already starts on the chosen date.
        eng::UtcClock::Pin(kLateEvening);
        TechFixture::SetUp();
        // The cross-promotion record's first save would share the stats clock's writes.
        TzKey::EnableTzCrossSell = false;
    }
    void TearDown() override {
        TechFixture::TearDown();
        eng::UtcClock::Release();
        eng::Random::ClearScript();
    }
    TzStats* Start() {
        StartHost();
        return TechMgr::Stats();
    }
};

TEST_F(TzStatsTest, AFirstStartCountsOneSessionAndReportsNothingYet) {
    int seconds = 0;
    TzStats* s = Start();
    s->onEverySecondDelegate = [&](int) { ++seconds; };
    TzStatsDb& db = *s->db();
    EXPECT_EQ(db.numOfSessions, 1);
    EXPECT_EQ(db.numOfDaysInstalled, 0);
    EXPECT_EQ(db.numOfDaysActive, 0);
    EXPECT_EQ(db.appVersionsOpened, "8.0");
    EXPECT_EQ(db.userGuid.size(), 36u);
    // In the 8-4-4-4-12 form of a GUID, index 14 is the first digit of the third group (8 + 1 + 4
    // + 1). That digit is the version, and 4 means a random GUID.
    EXPECT_EQ(db.userGuid[14], '4');
    EXPECT_EQ(db.lastCallbackSecond, 0);
    EXPECT_EQ(db.lastCallbackMinute, 0);
    // Start-up changes the record in memory only; the write to disk follows within the next
    // frames.
    EXPECT_EQ(OnDisk("TzStatsDb"), "<absent>");
    Frames(2);
    EXPECT_NE(OnDisk("TzStatsDb"), "<absent>");
    EXPECT_EQ(seconds, 0);
}

TEST_F(TzStatsTest, SecondAndMinuteStepsCallOnceWithTheNewestValue) {
    TzStats* s = Start();
    std::vector<int> seconds, minutes;
    s->onEverySecondDelegate = [&](int v) { seconds.push_back(v); };
    s->onEveryMinuteDelegate = [&](int v) { minutes.push_back(v); };

    // 10.2 + 2.5 = 12.7, so seconds 11 and 12 both pass in one step, yet the delegate is called
    // once, with 12.
    s->db()->appTimeInSeconds = 10.2;
    s->db()->lastCallbackSecond = 10;
    s->Step(2.5);
    EXPECT_EQ(seconds, (std::vector<int>{12}));

    // 59.99 + 0.02 = 60.01 crosses second 60 and minute 1 together. The minute step also asks for
    // a save, which the two frames below turn into a single disk write.
    s->db()->appTimeInSeconds = 59.99;
    s->db()->lastCallbackSecond = 59;
    int writes = TechMgr::Datastore()->WriteToDiskCount();
    s->Step(0.02);
    EXPECT_EQ(seconds.back(), 60);
    EXPECT_EQ(minutes, (std::vector<int>{1}));
    Frames(2);
    EXPECT_EQ(TechMgr::Datastore()->WriteToDiskCount(), writes + 1);
}

TEST_F(TzStatsTest, AppTimeKeepsCountingFramesAfterDaysOfPlay) {
    TzStats* s = Start();
    // At 432,000 s a float moves in steps of 1/32 s, so each 1/60 s frame would be rounded to
    // 0.03125 and sixty frames would add about 1.9 s. The sum has to be kept in double.
    s->db()->appTimeInSeconds = 5.0 * 24 * 3600;
    double before = s->db()->appTimeInSeconds;
    for (int i = 0; i < 60; ++i) s->Step(1.0 / 60.0);
    EXPECT_NEAR(s->db()->appTimeInSeconds - before, 1.0, 1e-6);
}

TEST_F(TzStatsTest, AResumeOnALaterUtcDateCountsOneActiveDay) {
    TzStats* s = Start();
    struct Row {
        seconds away;
        int added;
    };
    // The pause is at 23:58:00. After 60 s it is still the same date, after 120 s it is exactly
    // midnight, and 72 hours away still add one active day, not three.
    for (Row r : {Row{seconds(60), 0}, Row{seconds(120), 1}, Row{hours(72), 1}}) {
        eng::UtcClock::Pin(kLateEvening - seconds(60));
        s->_OnApplicationPause(true);
        int before = s->db()->numOfDaysActive;
        eng::UtcClock::Pin(kLateEvening - seconds(60) + r.away);
        // Given a value other than 0 so that the reset on resume can be seen.
        s->sessionTimeInSeconds = 42;
        s->_OnApplicationPause(false);
        EXPECT_EQ(s->db()->numOfDaysActive - before, r.added) << r.away.count() << " s away";
        EXPECT_EQ(s->sessionTimeInSeconds, 0);
    }
}

TEST_F(TzStatsTest, AColdStartOnALaterDayRecountsInstalledDaysOnly) {
    Start();
    // The record must be on disk before the teardown, or the second start would find nothing and
    // count as a first one.
    TechMgr::SaveAllNow();
    TearDown();
    eng::UtcClock::Pin(kLateEvening + hours(24 * 3));
    // The base SetUp is called directly because this class's own would pin the clock back to the
    // first evening.
    TechFixture::SetUp();
    TzStats* s = Start();
    EXPECT_EQ(s->db()->numOfDaysInstalled, 3);
    EXPECT_EQ(s->db()->numOfDaysActive, 0);
    EXPECT_EQ(s->db()->numOfSessions, 2);
}

TEST_F(TzStatsTest, AppVersionsAreComparedEntryByEntry) {
    struct Row {
        std::string stored, version, expected;
    };
    // "8.0" is contained in "18.0", so a plain text search would take it for already listed. The
    // last row shows that a version present as an entry is not added twice.
    for (const Row& r : {Row{"8.0", "18.0", "8.0,18.0"}, Row{"18.0", "8.0", "18.0,8.0"}, Row{"7.0,8.0", "8.0", "7.0,8.0"}}) {
        TearDown();
        TechFixture::SetUp();
        TzStatsDb stored;
        stored.appVersionsOpened = r.stored;
        // Stored before Start, which reads the record and adds the running version to it.
        m_prefs->SetString("TzStatsDb", ModelToJson(stored).dump());
        TzKey::AndroidAppVersion = r.version;
        EXPECT_EQ(Start()->db()->appVersionsOpened, r.expected) << r.stored << " + " << r.version;
    }
}

TEST_F(TzStatsTest, RoundedValuesUseTheDayAndMinuteScales) {
    TzStatsDb db;
    // Values go up to the next step of the scale, 2 to 3 and 11 to 15, and those past its end stop
    // at the last step, 200 to 180.
    for (auto [days, rounded] : {std::pair{0, 0}, {2, 3}, {11, 15}, {200, 180}}) {
        db.numOfDaysInstalled = days;
        EXPECT_EQ(db.numOfDaysInstalledRounded(), rounded) << days;
    }
    db.appTimeInSeconds = 45 * 60;
    EXPECT_EQ(db.accumAppTimeInMinutesRounded(), 60);
    db.appTimeInSeconds = 2000 * 60;
    EXPECT_EQ(db.accumAppTimeInMinutesRounded(), 1800);
    auto j = ModelToJson(db);
    EXPECT_EQ(j["accumAppTimeInMinutes"], 2000);
    j["accumAppTimeInMinutes"] = 5; // a getter is skipped on reading
    TzStatsDb back;
    ModelFromJson(j, back);
    EXPECT_EQ(back.accumAppTimeInMinutes(), 2000);
}

TEST_F(TzStatsTest, TheFirstRefreshDrawsTheSampleOnceAndUnsubscribes) {
    TzStats* s = Start();
    TzRemote* remote = TechMgr::Remote();
    EXPECT_EQ(remote->onRemoteConfigRefreshedDelegate.Count(), 1u);
    // A draw of 100 falls outside the sample and 99.9 inside it. The draw is made for either value
    // of the refresh flag.
    eng::Random::ScriptFloats({100.f});
    remote->onRemoteConfigRefreshedDelegate.Invoke(true);
    EXPECT_FALSE(s->db()->isUserInSampleRange);
    EXPECT_TRUE(s->db()->isUserAlreadyBeSampled);
    // The handler removes itself while the delegate is being invoked, so later refreshes cannot
    // draw again.
    EXPECT_EQ(remote->onRemoteConfigRefreshedDelegate.Count(), 0u);

    TearDown();
    SetUp();
    s = Start();
    eng::Random::ScriptFloats({99.9f});
    TechMgr::Remote()->onRemoteConfigRefreshedDelegate.Invoke(false);
    EXPECT_TRUE(s->db()->isUserInSampleRange);
}

} // namespace
