/*
 * Checks what GameScene records when a try or an endless run ends. saveWinData and saveLoseData
 * update the level's entry in levelList, saveRetryData then adds one entry to retrySessionList,
 * and saveEndlessData adds one to the endless list. Their input comes partly from static fields
 * and from the cup the ball points to, which the tests set by hand. Results are read back from the
 * live GameDb, from its stored JSON, and as row counts from triggers in the SQLite file. The
 * statics outlive a test, so a test sets the ones it depends on.
 */
#include "core/GameScene.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "endless/GlassBallInfinity.h"
#include "levels/FloorKind.h"
#include "levels/Tuner.h"
#include "platform/Time.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayerCup.h"
#include "support/GameHarness.h"

#include "platform/storage/Prefs.h"
#include "play/PlayScene.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <nlohmann/json.hpp>

using eng::test::GameHarness;

namespace {
class Results : public ::testing::Test {
protected:
    void SetUp() override {
        g.Frames(2);
        view = GameScene::instance;
        db = &TechMgr::Datastore()->GameDb();
        // Starts each test from a newly built list, with no level counts in it.
        db->levelList.clear();
        db->BuildAnalyticsList();
        ball = g.world().CreateObject("Ball")->AddComponent<GlassBall>();
        cup = g.world().CreateObject("Cup")->AddComponent<PlayerCup>();
        ball->TheCup = cup->gameObject();
    }
    /// One try of `seconds` on the current level, recorded as the callers do.
    void Try(bool win, float seconds) {
        // Moves the start back instead of waiting: at time 10, a 3 s try gets a start of 7.
        GlassBall::startTime = static_cast<float>(eng::Time::time()) - seconds;
        if (win) view->saveWinData();
        else view->saveLoseData();
        view->saveRetryData(win);
        // A win leaves the counter as it is, so a test that replays a level resets it to 0 itself.
        if (!win) ++GameScene::oneStageAnyliticsAttempNumber;
    }
    // The dump holds GameDb as a string that is itself JSON, hence the second parse.
    nlohmann::json Stored() { return nlohmann::json::parse(g.Dump()["prefs"]["GameDb"].get<std::string>()); }

    GameHarness g;
    GameScene* view = nullptr;
    GameDb* db = nullptr;
    GlassBall* ball = nullptr;
    PlayerCup* cup = nullptr;
};
} // namespace

TEST_F(Results, LoseLoseWinThenAReplay) {
    db->GameLevel = 4;
    GameScene::oneStageAnyliticsAttempNumber = 0;
    Try(false, 3);
    Try(false, 4);
    Try(true, 5);
    // A reference into the list, good through the replay because the list is not rebuilt in
    // between.
    const GameDb::gameData& rec = db->levelList[4];
    // Two losses and the win make 3; the attempt counter stood at 2 when the win was saved, and
    // the times add up to 3 + 4 + 5 = 12.
    EXPECT_EQ(rec.retryFirstPass, 3);
    EXPECT_EQ(rec.retrySubsequentPass, 0);
    EXPECT_EQ(rec.passedCount, 1);
    EXPECT_FLOAT_EQ(rec.finalBandLevelFirstPass, 2);
    EXPECT_NEAR(rec.timeSpentFirstPass, 12, 0.01);

    // The replay: a loss and a win raise only the later-pass counters.
    GameScene::oneStageAnyliticsAttempNumber = 0;
    Try(false, 9);
    Try(true, 9);
    EXPECT_EQ(rec.retryFirstPass, 3);
    EXPECT_EQ(rec.retrySubsequentPass, 2);
    EXPECT_EQ(rec.passedCount, 2);
    EXPECT_FLOAT_EQ(rec.finalBandLevelFirstPass, 2);
    EXPECT_NEAR(rec.timeSpentFirstPass, 12, 0.01);

    ASSERT_EQ(db->retrySessionList.size(), 5u);
    // The numbering runs on across the replay, 1 to 5, instead of starting again after the win.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(db->retrySessionList[static_cast<size_t>(i)].retryNumber, i + 1);
        EXPECT_EQ(db->retrySessionList[static_cast<size_t>(i)].levelNumber, 4);
    }
    EXPECT_TRUE(db->retrySessionList[0].isFail);
    EXPECT_EQ(db->retrySessionList[2].reachCupTop, "WIN");
    EXPECT_FALSE(db->retrySessionList[2].isFail);
    EXPECT_EQ(db->totalRetryTimeWholeGame, 5);

    // Every result is already in storage, without a pause.
    EXPECT_FALSE(g.app().Paused());
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored["levelList"][4]["passedCount"], 2);
    EXPECT_EQ(stored["retrySessionList"].size(), 5u);
}

namespace {
/// Counts every row the game writes into its SQLite store, by key, with a
/// trigger installed in the real file beside the game's own connection.
class StoreWrites {
public:
    explicit StoreWrites(const std::filesystem::path& file) {
        EXPECT_FALSE(file.empty()) << "the model store has a file";
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
        // Triggers belong to the file's schema, so they also fire for rows written through the
        // game's connection. Both kinds are needed: a key's first write is an insert, and a later
        // one may be an update. An upsert that ends in an update fires only the update trigger of
        // these two, so it counts once.
        Exec("CREATE TABLE IF NOT EXISTS test_writes (key TEXT NOT NULL);"
             "CREATE TRIGGER IF NOT EXISTS test_count_insert AFTER INSERT ON prefs "
             "BEGIN INSERT INTO test_writes VALUES (NEW.key); END;"
             "CREATE TRIGGER IF NOT EXISTS test_count_update AFTER UPDATE ON prefs "
             "BEGIN INSERT INTO test_writes VALUES (NEW.key); END;");
    }
    ~StoreWrites() {
        // The triggers go before the table: one left behind without it would make the game's next
        // write to prefs fail.
        Exec("DROP TRIGGER IF EXISTS test_count_insert; DROP TRIGGER IF EXISTS test_count_update;"
             "DROP TABLE IF EXISTS test_writes;");
        sqlite3_close(m_db);
    }
    void Clear() { Exec("DELETE FROM test_writes;"); }
    /// Writes since the last Clear, by key.
    std::map<std::string, int> ByKey() {
        std::map<std::string, int> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, "SELECT key, COUNT(*) FROM test_writes GROUP BY key", -1, &st, nullptr),
                  SQLITE_OK);
        // The text is copied into the map's key, since SQLite's buffer lasts only until the next
        // step. A key with no writes has no row.
        while (sqlite3_step(st) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int(st, 1);
        sqlite3_finalize(st);
        return out;
    }

private:
    void Exec(const char* sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    sqlite3* m_db = nullptr;
};
} // namespace

// One try, one write of each record: the pair of writers the ball calls at the
// end of a try (saveLoseData or saveWinData, then saveRetryData) stores the
// saved game once, in one commit, not once per writer.
TEST_F(Results, ATryWritesEachRecordOnceIntoTheStoreFile) {
    StoreWrites writes(TechMgr::Datastore()->Prefs().File());
    const size_t models = TechMgr::Datastore()->CachedModelNames().size();
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "win" : "loss");
        writes.Clear();
        const int before = TechMgr::Datastore()->WriteToDiskCount();
        Try(win, 2);
        auto byKey = writes.ByKey();
        EXPECT_EQ(byKey["GameDb"], 1) << "the saved game is written once";
        for (const auto& [key, n] : byKey) EXPECT_EQ(n, 1) << key;
        EXPECT_EQ(TechMgr::Datastore()->WriteToDiskCount() - before, static_cast<int>(models))
            << "one entry per cached record";
    }
    // Both tries reached the stored record: the session list and the level's counts.
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored["retrySessionList"].size(), 2u);
    EXPECT_EQ(stored["levelList"][db->GameLevel]["passedCount"], 1);
    EXPECT_EQ(stored["levelList"][db->GameLevel]["retryFirstPass"], 2);
}

TEST_F(Results, RetryRecordNamesTheFloorShotFromAndTheOneAbove) {
    db->GameLevel = 10;
    const auto& floors = Tuner::LevelList[10].FloorList;
    ASSERT_GE(floors.size(), 3u);
    int count = static_cast<int>(floors.size());
    cup->ifDark = true;
    cup->ifEdge = true;
    GameScene::rubberBandingExtraTime = 0.25f;
    // nowCupNumber falls as the ball climbs. With five floors it is 3 here: 5 - 1 - 3 = 1, so the
    // shot came from floor 1 towards floor 2.
    GlassBall::nowCupNumber = count - 2; // one landing above the start cup
    view->saveRetryData(false);
    const auto& lost = db->retrySessionList.back();
    EXPECT_EQ(lost.reachFloorNumber, 1);
    EXPECT_EQ(lost.reachCupBottom, FloorKind::LevelName(floors[1].FloorType));
    EXPECT_EQ(lost.reachCupTop, FloorKind::LevelName(floors[2].FloorType));
    EXPECT_TRUE(lost.ifDark);
    EXPECT_FALSE(lost.ifWind);
    EXPECT_TRUE(lost.ifEdge);
    EXPECT_FLOAT_EQ(lost.speed, 0.25f);
    // The last shot: with five floors it leaves floor 3, and because it was won the record says
    // floor 4, with WIN as the top.
    GlassBall::nowCupNumber = 1;
    view->saveRetryData(true);
    const auto& won = db->retrySessionList.back();
    EXPECT_EQ(won.reachFloorNumber, count - 1);
    EXPECT_EQ(won.reachCupBottom, FloorKind::LevelName(floors[static_cast<size_t>(count - 2)].FloorType));
    EXPECT_EQ(won.reachCupTop, "WIN");
    GameScene::rubberBandingExtraTime = 0;
}

TEST_F(Results, AnEmptyOrShortLevelListIsRebuiltToNinety) {
    // Either list is too short for level 42, so saveLoseData has to rebuild it first; the new
    // entry then counts its first try.
    for (size_t start : {size_t{0}, size_t{10}}) {
        db->levelList.resize(start);
        db->GameLevel = 42;
        view->saveLoseData();
        ASSERT_EQ(db->levelList.size(), 90u) << start;
        for (int i = 0; i < 90; ++i) EXPECT_EQ(db->levelList[static_cast<size_t>(i)].levelNumber, i);
        EXPECT_EQ(db->levelList[42].retryFirstPass, 1);
        db->levelList.clear();
        db->GameLevel = 89;
        view->saveWinData();
        EXPECT_EQ(db->levelList[89].passedCount, 1);
    }
    db->GameLevel = 120; // no record for it: nothing written, nothing thrown
    view->saveWinData();
    view->saveRetryData(true);
    EXPECT_EQ(db->retrySessionList.back().levelNumber, 120);
}

TEST_F(Results, UnlockLevelOnlyRaisesAndIsStoredAtOnce) {
    struct Row { int unlocked, level, expected; };
    // A replay of level 3 with 5 unlocked changes nothing, while level 6 raises it. The last row
    // leaves 6, the value looked for in storage below.
    const Row rows[] = {{0, 1, 1}, {5, 3, 5}, {5, 5, 5}, {5, 6, 6}};
    for (const Row& r : rows) {
        db->UnlockedLevel = r.unlocked;
        db->GameLevel = r.level;
        view->UnlockLevel();
        EXPECT_EQ(db->UnlockedLevel, r.expected) << r.unlocked << " " << r.level;
    }
    EXPECT_EQ(Stored()["UnlockedLevel"], 6);
}

TEST_F(Results, EndlessRunNamesKindsAndCountsTheBossAreaAbove) {
    auto* endless = g.world().CreateObject("EndlessBall")->AddComponent<GlassBallInfinity>();
    eng::GameObject* floor = g.world().CreateObject("Floor");
    auto* data = floor->AddComponent<FloorData>();
    eng::GameObject* cupObj = g.world().CreateObject("Cup", floor);
    auto* below = cupObj->AddComponent<PlayerCup>();
    auto* above = g.world().CreateObject("Above")->AddComponent<PlayerCup>();
    data->Cup = cupObj;
    // Links the ball's cup to the one above: its parent floor holds the data, whose nextCup points
    // there. The lower cup is not in a boss area yet, so the upper cup's pattern is the one
    // counted.
    data->nextCup = above->gameObject();
    above->inBoss = true;
    above->bossType = 4;
    below->ifWind = true;
    endless->TheCup = cupObj;
    GlassBallInfinity::gamePoint = 37;
    // Code 3 is DoubleFloor in endless mode but Champagne in levels, so the right name shows that
    // the endless table was used. Code 9 has no name.
    GlassBallInfinity::nowCupType = 3;
    GlassBallInfinity::nextCupType = 9;
    view->saveEndlessData(true, 2, 1, 3);
    const auto& e = db->endlessRetrySessionList.back();
    EXPECT_EQ(e.score, 37);
    EXPECT_TRUE(e.newHigh);
    EXPECT_EQ(e.reachCupBottom, "DoubleFloor");
    EXPECT_EQ(e.reachCupTop, "");
    EXPECT_TRUE(e.ifWind);
    EXPECT_EQ(e.comboCount, 2);
    EXPECT_EQ(e.rocketCount, 1);
    EXPECT_EQ(e.balloonCount, 3);
    EXPECT_FLOAT_EQ(e.giftRate, db->endlessGiftRate);
    EXPECT_EQ(db->dieInBossCount[4], 1);

    // In a boss area itself, its own pattern counts.
    below->inBoss = true;
    // Both cups are in boss areas now; the lower one wins, so index 7 rises and 4 stays at 1.
    below->bossType = 7;
    view->saveEndlessData(false, 0, 0, 0);
    EXPECT_EQ(db->dieInBossCount[7], 1);
    EXPECT_EQ(db->dieInBossCount[4], 1);
    EXPECT_EQ(Stored()["endlessRetrySessionList"].size(), 2u);
    // Static, so it is set for the tests that follow in the same process.
    GameScene::isInLevelMode = true;
}

TEST(ResultsKindNames, BothModesNameTheCodes) {
    struct Row { int code; const char* level; const char* endless; };
    // The two modes swap codes 3 with 6 and 5 with 7; a code outside 0 to 8 gives an empty name.
    const Row rows[] = {{0, "First", "First"},         {1, "End", "End"},
                        {2, "Basic", "Basic"},         {3, "Champagne", "DoubleFloor"},
                        {4, "FastWheel", "FastWheel"}, {5, "DoubleMoving", "Tilt"},
                        {6, "DoubleFloor", "Champagne"}, {7, "Tilt", "DoubleMoving"},
                        {8, "Curtain", "Curtain"},     {9, "", ""},
                        {-1, "", ""}};
    for (const Row& r : rows) {
        EXPECT_EQ(FloorKind::LevelName(r.code), r.level) << r.code;
        EXPECT_EQ(FloorKind::EndlessName(r.code), r.endless) << r.code;
    }
}

// The same in play: a lost try, from the floor touch through the restart's
// first frames, writes the saved game into the store file once.
TEST(ResultsInPlay, ALostTryWritesTheSavedGameOnce) {
    play::test::PlayScene s;
    s.Enter(1);
    // Installed after Enter, so writes made while the level opens are not counted.
    StoreWrites writes(TechMgr::Datastore()->Prefs().File());
    GameDb& db = TechMgr::Datastore()->GameDb();
    const size_t records = db.retrySessionList.size();
    ASSERT_TRUE(s.MissAShot());
    ASSERT_TRUE(s.RunUntil([&] { return db.retrySessionList.size() > records; }, 30));
    // Gives the restart time to begin, so that a second write made by it would be caught.
    s.game.Frames(3);
    auto byKey = writes.ByKey();
    EXPECT_EQ(byKey["GameDb"], 1);
    for (const auto& [key, n] : byKey) EXPECT_EQ(n, 1) << key;
    EXPECT_EQ(db.retrySessionList.size(), records + 1);
    EXPECT_TRUE(db.retrySessionList.back().isFail);
}
