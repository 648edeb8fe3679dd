/*
 * These tests drive the record store through a started host: they change records in memory, ask
 * for saves, step frames, then compare the write count and the text under each key. The first
 * fixture starts the host in its set-up, so its tests begin with loaded records and a settled
 * write count. The second starts nothing by itself: a test plants a text under a record's key and
 * then starts the host, because records are read during the start. Both read results back with
 * OnDisk, which gives "<absent>" for a key that holds nothing.
 */
#include "Technologies/TzDatastore/TzDatastore.h"

#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzStats/TzStats.h"
#include "platform/Log.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

namespace {

// A record of another owner, never loaded at start-up.
struct Other {
    // This is also the key the record is stored under, as the OnDisk checks on "TzTestOnlyDb"
    // show.
    static constexpr const char* TypeName = "TzTestOnlyDb";
    // The table is built on the first call and kept in a static, so the returned reference stays
    // valid. The name given here becomes the member name in the text, as in {"n":4}.
    static const ModelFieldTable<Other>& Fields() {
        static const auto t = ModelFieldTable<Other>().Add("n", &Other::n);
        return t;
    }
    // A record loaded without stored text keeps this value, which the check after the deletion
    // relies on.
    int n = 0;
};

class TzDatastoreTest : public testsupport::TechFixture {
protected:
    void SetUp() override {
        TechFixture::SetUp();
        // The store's own records only: the cross-promotion record would add its first save.
        TzKey::EnableTzCrossSell = false;
        // The flag has to be set before the start, since plugins take their records during it. The
        // two pointers below can be fetched only afterwards.
        StartHost();
        store = TechMgr::Datastore();
        stats = TechMgr::Stats();
        Frames(3); // the stats clock's first save request is written
    }
    // The count goes up by one for each record written, so a pass that saves two records adds 2.
    // The start itself already writes, which is why tests compare with a count taken beforehand.
    int Writes() const { return store->WriteToDiskCount(); }

    // Both pointers are borrowed from the started host, and the fixture does not delete them.
    TzDatastore* store = nullptr;
    TzStats* stats = nullptr;
};

// The names are compared in order as well as in content. GameDb is cached but absent on disk
// because nothing has asked for its save, while the stats record was written during the set-up
// frames.
TEST_F(TzDatastoreTest, AFirstStartHasDefaultsCachedAndNothingWrittenUntilASave) {
    // The geo-IP, telemetry and rating plugins take their records at their start.
    EXPECT_EQ(store->CachedModelNames(),
              (std::vector<std::string>{"GameDb", "TzStatsDb", "GeoipDb", "AnalyticsAutoDB", "TzRateUsDb"}));
    EXPECT_EQ(store->GameDb().BossPlace, GameDb().BossPlace);
    EXPECT_EQ(OnDisk("GameDb"), "<absent>");
    EXPECT_NE(OnDisk("TzStatsDb"), "<absent>");
}

// Addresses are compared, not values. If a second copy were handed out, a change made through one
// accessor would be missing from what the other one saves.
TEST_F(TzDatastoreTest, GetModelReturnsTheCachedInstance) {
    EXPECT_EQ(store->GetModel<GameDb>().get(), &store->GameDb());
    EXPECT_EQ(store->GetModel<TzStatsDb>().get(), stats->db());
}

// Two requests for the same record merge into one write. The first frame must pass without it and
// the second brings it; the three further frames show that the duplicate request left nothing
// behind to write later.
TEST_F(TzDatastoreTest, RequestsInOneFrameWriteOnceAtTheEndOfTheFollowingFrame) {
    int before = Writes();
    stats->db()->RateUsShowCount = 7;
    store->SaveModelToDisk<TzStatsDb>();
    store->SaveModelToDisk<TzStatsDb>();
    Frames(1);
    EXPECT_EQ(Writes(), before);
    Frames(1);
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_NE(OnDisk("TzStatsDb").find("\"RateUsShowCount\":7"), std::string::npos);
    Frames(3);
    EXPECT_EQ(Writes(), before + 1);
}

// The 5-second request alone would write after about 300 frames. The request with -1 pulls both
// records into a write within two frames, hence +2. Stepping six more seconds at 60 frames each
// passes the original due time and shows that the delayed write does not happen again.
TEST_F(TzDatastoreTest, AnEndOfFrameRequestBringsAPendingDelayedWriteForward) {
    int before = Writes();
    store->SaveModelToDisk<GameDb>(5);
    store->SaveModelToDisk<TzStatsDb>(-1);
    Frames(2);
    EXPECT_EQ(Writes(), before + 2);
    EXPECT_NE(OnDisk("GameDb"), "<absent>");
    Frames(6 * 60);
    EXPECT_EQ(Writes(), before + 2);
}

// The first request falls due at about frame 300. The second comes at frame 60 and would be due at
// 360 on a timer of its own. At frame 298 nothing is written yet, and by frame 302 both records
// are, so the later request shares the earlier timer.
TEST_F(TzDatastoreTest, ASecondDelayedRequestWaitsForTheRoutineAlreadyRunning) {
    int before = Writes();
    store->SaveModelToDisk<GameDb>(5);
    Frames(60);
    store->SaveModelToDisk<TzStatsDb>(5);
    Frames(4 * 60 - 2);
    EXPECT_EQ(Writes(), before);
    Frames(4);
    EXPECT_EQ(Writes(), before + 2);
}

TEST_F(TzDatastoreTest, TheFlushRuleMovesOnlyAfterMoreThanSixtySecondsOfAppTime) {
    // A fresh store for the run: its first write flushes.
    store->saveDataLastTimeInSeconds = -1;
    struct Row {
        double appTime;
        int lastFlush;
    };
    // From -1 the write at 100 flushes. At 130 only 30 seconds have passed, and at 160 exactly 60,
    // which is not more than 60, so the time stays at 100. At 160.5 the gap is 60.5, so the rule
    // flushes and stores the whole second 160. The rows depend on each other and must run in this
    // order.
    for (Row r : {Row{100.0, 100}, Row{130.0, 100}, Row{160.0, 100}, Row{160.5, 160}}) {
        stats->db()->appTimeInSeconds = r.appTime;
        // A delay of 0 writes within the call, so no frames are needed before the check.
        store->SaveModelToDisk<GameDb>(0);
        EXPECT_EQ(store->saveDataLastTimeInSeconds, r.lastFlush) << "write at " << r.appTime;
    }
}

TEST_F(TzDatastoreTest, EveryWriteThatHappensIsOnDiskEvenWhenTheRuleSkipsItsFlush) {
    stats->db()->appTimeInSeconds = 100;
    store->SaveModelToDisk<GameDb>(0);
    store->GameDb().UnlockedLevel = 12;
    stats->db()->appTimeInSeconds = 110;
    // The two saves are 10 seconds of app time apart, below the limit of 60, so the second must
    // not add a rule flush. Its new value is still expected on disk.
    int flushes = store->RuleFlushCount();
    store->SaveModelToDisk<GameDb>(0);
    EXPECT_EQ(store->RuleFlushCount(), flushes);
    EXPECT_NE(OnDisk("GameDb").find("\"UnlockedLevel\":12"), std::string::npos);
}

TEST_F(TzDatastoreTest, APauseWritesEveryCachedModelToTheFile) {
    store->GameDb().preGame = false;
    // This fills levelList with 90 records numbered 0 to 89, giving the pause a nested list to
    // write. No save is requested, so what is read back comes from the pause alone.
    store->GameDb().BuildAnalyticsList();
    Singleton<TechMgr>::Instance()->OnApplicationPause(true);
    auto stored = nlohmann::json::parse(OnDisk("GameDb"));
    EXPECT_FALSE(stored["preGame"].get<bool>());
    EXPECT_EQ(stored["levelList"].size(), 90u);
    EXPECT_EQ(stored["levelList"][89]["levelNumber"], 89);
    EXPECT_EQ(stored["LatestGameDbSchemaVersion"], 0);
}

// No frame is stepped between the call and the check, so the write has to be finished when the
// call returns.
TEST_F(TzDatastoreTest, SaveAllNowIsTheHookForResultsAndQuit) {
    store->GameDb().GameLevel = 5;
    TechMgr::SaveAllNow();
    EXPECT_NE(OnDisk("GameDb").find("\"GameLevel\":5"), std::string::npos);
}

// A save works on cached records and does not create one, so both the immediate and the
// end-of-frame form leave count and disk unchanged. Once GetModel has put the record in the cache,
// the same call writes it.
TEST_F(TzDatastoreTest, ASaveOfATypeNeverLoadedDoesNothing) {
    int before = Writes();
    store->SaveModelToDisk<Other>(0);
    store->SaveModelToDisk<Other>();
    Frames(3);
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(OnDisk("TzTestOnlyDb"), "<absent>");

    store->GetModel<Other>()->n = 4;
    store->SaveModelToDisk<Other>(0);
    EXPECT_EQ(OnDisk("TzTestOnlyDb"), "{\"n\":4}");
    // The deletion has to drop the cached instance along with the text, otherwise the next
    // GetModel would still return n as 4.
    store->__DeleteModelFromDisk<Other>();
    EXPECT_EQ(OnDisk("TzTestOnlyDb"), "<absent>");
    EXPECT_EQ(store->GetModel<Other>()->n, 0);
}

TEST_F(TzDatastoreTest, ResetAllDataEmptiesTheStoreAndRestartsTheGameManager) {
    // This key belongs to no record, so its absence afterwards shows that the reset clears the
    // whole preference store and not just the known records.
    m_prefs->SetString("SomeoneElse", "x");
    store->GameDb().UnlockedLevel = 30;
    store->SaveAllModelsToDisk();
    int gameInits = Singleton<GameMgr>::Instance()->InitCount();
    TechMgr::Backdoor()->BuildPanel(); // the status line exists once the panel does
    store->_DeleteAllDataAndInitGameMgr();
    EXPECT_EQ(OnDisk("SomeoneElse"), "<absent>");
    EXPECT_EQ(OnDisk("GameDb"), "<absent>");
    // The names are read before GameDb() is called here, so GameDb was loaded again during the
    // reset itself. The other records stay out of the cache.
    EXPECT_EQ(store->CachedModelNames(), (std::vector<std::string>{"GameDb"}));
    EXPECT_EQ(store->GameDb().UnlockedLevel, 0);
    EXPECT_EQ(Singleton<GameMgr>::Instance()->InitCount(), gameInits + 1);
    EXPECT_EQ(TechMgr::Backdoor()->Status(), "[TzDatastore] All data reset. Init GameMgr.");
}

TEST_F(TzDatastoreTest, DumpRecordsGivesTheStoredFormOfEveryRecordAndTheKeys) {
    store->SaveAllModelsToDisk();
    nlohmann::json dump = store->DumpRecords();
    EXPECT_EQ(dump["records"]["GameDb"]["BossPlace"][8], 89);
    EXPECT_TRUE(dump["records"].contains("TzStatsDb"));
    // The keys come in alphabetical order, unlike CachedModelNames, which has GameDb first.
    EXPECT_EQ(dump["prefsKeys"], (nlohmann::json{"AnalyticsAutoDB", "GameDb", "GeoipDb", "TzRateUsDb", "TzStatsDb"}));
}

// Stored texts written by an earlier run, read by a new start.
class StoredTextTest : public testsupport::TechFixture {
protected:
    void Store(const std::string& key, const std::string& text) {
        m_prefs->SetString(key, text);
        // The text must be on disk before the host starts. A failing ASSERT here leaves this
        // helper but not the test that called it.
        ASSERT_TRUE(m_prefs->Save());
    }
};

TEST_F(StoredTextTest, UnreadableTextGivesDefaultsAWarningAndIsKeptUnderABackupKey) {
    struct Case {
        const char* name;
        std::string text;
    };
    for (const Case& c : {Case{"bad JSON", "{\"GameLevel\": 4,"}, Case{"wrong type", "{\"GameLevel\": \"four\"}"},
                          Case{"truncated", "{\"levelList\":[{\"levelNumber\":0},{\"levelNu"},
                          Case{"not an object", "[1,2,3]"}}) {
        SCOPED_TRACE(c.name);
        // The fixture is set up once per test, so each case rebuilds it by hand to get a new
        // start. Clearing the preferences also removes the backup of the case before; with that
        // still present, the new text would go to "GameDb.unreadable.2".
        TearDown();
        SetUp();
        m_prefs->DeleteAll();
        Store("GameDb", c.text);
        // The capture has to exist before the start, because the record is read and the warnings
        // are logged there.
        eng::LogCapture log;
        StartHost();
        EXPECT_TRUE(log.Contains("Failed to deserialize DB. Probably db XML contains type that cannot be cast"));
        EXPECT_TRUE(log.Contains("stored record \"GameDb\" could not be read"));
        EXPECT_EQ(TechMgr::Datastore()->GameDb().GameLevel, 0);
        EXPECT_EQ(OnDisk("GameDb.unreadable"), c.text);
        EXPECT_EQ(OnDisk("GameDb"), c.text); // untouched until the next save
    }
}

TEST_F(StoredTextTest, ASecondUnreadableTextDoesNotReplaceTheFirstBackup) {
    Store("GameDb.unreadable", "older");
    Store("GameDb", "garbage");
    StartHost();
    EXPECT_EQ(OnDisk("GameDb.unreadable"), "older");
    EXPECT_EQ(OnDisk("GameDb.unreadable.2"), "garbage");
}

// Single numbers are moved to the nearest bound: 250 becomes 89, -3 becomes 0, map 9 becomes 8 and
// the 7 in LiqueurOpen becomes 2. Lists of the wrong shape are rebuilt instead: the three
// BossPlace entries give way to the defaults, and the single level record numbered 5 becomes 90
// records numbered by position.
TEST_F(StoredTextTest, IndexValuesOutOfRangeAreRepairedOnLoad) {
    Store("GameDb", R"({"GameLevel":250,"UnlockedLevel":-3,"targetMapID":9,"BossPlace":[2,9,19],
                       "LiqueurOpen":[0,1,2,7,0,0,0,0,0],"preGame":false,"levelList":[{"levelNumber":5}]})");
    eng::LogCapture log;
    StartHost();
    GameDb& db = TechMgr::Datastore()->GameDb();
    EXPECT_EQ(db.GameLevel, 89);
    EXPECT_EQ(db.UnlockedLevel, 0);
    EXPECT_EQ(db.targetMapID, 8);
    EXPECT_EQ(db.BossPlace, GameDb().BossPlace);
    EXPECT_EQ(db.LiqueurOpen[3], 2);
    ASSERT_EQ(db.levelList.size(), 90u);
    EXPECT_EQ(db.levelList[0].levelNumber, 0);
    EXPECT_EQ(db.levelList[89].levelNumber, 89);
    EXPECT_TRUE(log.Contains("[TzDatastore] GameDb: GameLevel 250 out of range, set to 89"));
}

TEST_F(StoredTextTest, ADeeplyNestedRecordIsKeptAsideNotRecursedInto) {
    // With 200000 open brackets, a reader that calls itself for each level could exhaust the
    // stack. The depth limit turns this into an ordinary unreadable record, with defaults in
    // memory and the text under the backup key.
    const std::string deep = "{\"levelList\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    Store("GameDb", deep);
    eng::LogCapture log;
    StartHost();
    EXPECT_EQ(TechMgr::Datastore()->GameDb().UnlockedLevel, 0);
    EXPECT_TRUE(log.Contains("nested deeper than"));
    EXPECT_EQ(OnDisk("GameDb.unreadable"), deep) << "kept for a look by hand";
}

TEST_F(StoredTextTest, OverlongListsAreCutOnLoadTheAttemptListsOldestFirst) {
    std::string levels, retries;
    for (int i = 0; i < 5000; ++i) levels += std::string(i ? "," : "") + "{\"levelNumber\":" + std::to_string(i) + "}";
    std::string counts = "0";
    for (int i = 1; i < 25; ++i) counts += ",0";
    // The limit is 2000, so 2500 attempts are stored, numbered from 0. Dropping the oldest 500
    // leaves 500 at the front and 2499 at the back. The other lists lose their tail instead:
    // sharePostCard keeps 1 to 9 of its twelve values.
    for (size_t i = 0; i < GameDb::MaxSessionRecords + 500; ++i)
        retries += std::string(i ? "," : "") + "{\"retryNumber\":" + std::to_string(i) + "}";
    Store("GameDb", "{\"preGame\":false,\"levelList\":[" + levels + "],\"retrySessionList\":[" + retries +
                        "],\"sharePostCard\":[1,2,3,4,5,6,7,8,9,10,11,12],\"createBossCount\":[" + counts +
                        "],\"LevelUpPoint\":[[1],[2],[3],[4],[5]]}");
    eng::LogCapture log;
    StartHost();
    GameDb& db = TechMgr::Datastore()->GameDb();
    EXPECT_EQ(db.levelList.size(), 90u);
    EXPECT_EQ(db.levelList[89].levelNumber, 89);
    ASSERT_EQ(db.retrySessionList.size(), GameDb::MaxSessionRecords);
    EXPECT_EQ(db.retrySessionList.front().retryNumber, 500) << "the oldest attempts go first";
    EXPECT_EQ(db.retrySessionList.back().retryNumber, static_cast<int>(GameDb::MaxSessionRecords) + 499);
    EXPECT_EQ(db.sharePostCard, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(db.createBossCount.size(), static_cast<size_t>(GameDb::EndlessPatternSlots));
    EXPECT_EQ(db.LevelUpPoint.size(), 3u);
    EXPECT_TRUE(log.Contains("[TzDatastore] GameDb: levelList had 5000 records, cut to 90"));
    EXPECT_TRUE(log.Contains("retrySessionList had 2500 entries, the oldest dropped to keep 2000"));

    // Loading cuts the lists in memory, and the shorter form reaches the disk with this save.
    TechMgr::SaveAllNow();
    nlohmann::json saved = nlohmann::json::parse(OnDisk("GameDb"));
    EXPECT_EQ(saved["levelList"].size(), 90u) << "the next save writes the cut lists";
    EXPECT_EQ(saved["retrySessionList"].size(), GameDb::MaxSessionRecords);
}

TEST_F(StoredTextTest, StatsValuesBeyondWhatTheClockHoldsAreHeldAtTheEdge) {
    // One date lies before the supported years and one after, so both ends are tested: the first
    // becomes the start of 1678, the second the last second of 2261. The session count is stored
    // as 4 and read as 5 because the start adds one.
    Store("TzStatsDb", R"({"appTimeInSeconds":1e300,"dateTimeFirstActive":"1013-05-06T07:08:09Z",
                          "dateTimeLastActive":"9999-12-31T23:59:59Z","numOfSessions":4})");
    eng::LogCapture log;
    StartHost();
    TzStatsDb& db = *TechMgr::Datastore()->GetModel<TzStatsDb>();
    EXPECT_EQ(db.appTimeInSeconds, TzStatsDb::MaxAppTimeInSeconds);
    // The conversion to minutes must not overflow into a negative number, even at the largest app
    // time.
    EXPECT_GE(db.accumAppTimeInMinutes(), 0);
    EXPECT_EQ(modelcodec::TimeText(db.dateTimeFirstActive), "1678-01-01T00:00:00Z") << "not wrapped to 2183";
    EXPECT_EQ(modelcodec::TimeText(db.dateTimeLastActive), "2261-12-31T23:59:59Z");
    EXPECT_EQ(db.numOfSessions, 5) << "the rest of the record still reads (and the start counts)";
    EXPECT_TRUE(log.Contains("appTimeInSeconds 1e+300 out of range"));
    EXPECT_TRUE(log.Contains("is outside the years 1678 to 2261"));
}

TEST_F(StoredTextTest, AStoredRecordWithUnknownAndMissingMembersLoads) {
    // The unknown member is ignored, and preGame, which the text lacks, keeps its default of true.
    // Neither counts as a failed read.
    Store("GameDb", R"({"UnlockedLevel":41,"retiredField":[1,2],"endlessGiftRate":0.55})");
    eng::LogCapture log;
    StartHost();
    GameDb& db = TechMgr::Datastore()->GameDb();
    EXPECT_EQ(db.UnlockedLevel, 41);
    EXPECT_FLOAT_EQ(db.endlessGiftRate, 0.55f);
    EXPECT_TRUE(db.preGame);
    EXPECT_FALSE(log.Contains("Failed to deserialize"));
}

TEST_F(StoredTextTest, TheXmlFormRoundTripsWhenSwitchedOn) {
    TzKey::TzDatastoreSaveAsXml = true;
    StartHost();
    TechMgr::Datastore()->GameDb().UnlockedLevel = 17;
    TechMgr::SaveAllNow();
    std::string text = OnDisk("GameDb");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the XML header.
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("<UnlockedLevel>17</UnlockedLevel>"), std::string::npos);
    EXPECT_EQ(ModelFromXmlText<GameDb>(text).UnlockedLevel, 17);
}

} // namespace
