/*
 * Runs the game in a GameHarness and checks how the GameScene routes the back key by its
 * SceneStatus, what start-up leaves behind and when a heap trim is asked for. The back-key tests
 * set SceneStatus and the static changing lock, script a press, run a frame and look in the log
 * for the operation called. The start-up tests read the audio pool, the schedule in Tuner and the
 * analytics events after GameMgr::Init, then call it again. A scripted press takes effect only
 * when a frame runs, so each check comes after one.
 */
#include "core/GameScene.h"

#include "core/GameAnalytics.h"
#include "core/GameMgr.h"
#include "core/Audios.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "platform/ui/Screen.h"
#include "levels/Tuner.h"
#include "platform/HeapPolicy.h"
#include "platform/Log.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

using eng::test::GameHarness;
using Status = GameScene::StayInScene;

namespace {
struct BackRow {
    Status status;
    const char* expectedLine; ///< fragment of the log line of the operation called; "" = nothing
};
// Home is left out because there the key quits, which has its own test. Null and Pause ignore the
// key, and so do the two values outside the listed statuses, 12 and -1.
const BackRow kBackTable[] = {
    {Status::Null, ""},
    {Status::Game, "[OptionBoard] OpenBoard"},
    {Status::Pause, ""},
    {Status::Map, "[NoBlurCanvus] OpenHome"},
    {Status::LockedMap, "[NoBlurCanvus] MapToUnlockMap"},
    {Status::Collection, "[LiqueurCollection] closeLiqueurCollection"},
    {Status::JohnOrFB, "[NoBlurCanvus] closeJohnOrFB"},
    {Status::OptionBoard, "[OptionBoard] CloseBoard"},
    {Status::Credits, "[OptionBoard] CloseCredit"},
    {Status::Share, "[NoBlurCanvus] MapUpAndUnlockNoShare"},
    {Status::Revive, "[CreateLevel] noReviveButton"},
    {static_cast<Status>(12), ""},
    {static_cast<Status>(-1), ""},
};
// The [CreateLevel] entry is narrowed to noRevive, so other lines with that tag do not count as an
// operation.
const char* kAnyOperation[] = {"[OptionBoard]", "[NoBlurCanvus]", "[LiqueurCollection]", "[CreateLevel] noRevive"};

bool AnyOperation(const eng::LogCapture& log) {
    for (const char* f : kAnyOperation)
        if (log.Contains(f)) return true;
    return false;
}
} // namespace

TEST(GameSceneBackKey, EachStatusCallsItsOperationAndNothingWhileChanging) {
    GameHarness g;
    g.Frames(3);
    GameScene* view = GameScene::instance;
    ASSERT_NE(view, nullptr);
    for (const BackRow& row : kBackTable) {
        for (bool changing : {false, true}) {
            SCOPED_TRACE(std::string("status ") + std::to_string(static_cast<int>(row.status)) +
                         (changing ? " changing" : ""));
            view->SceneStatus = row.status;
            GameScene::changing = changing;
            // Opened after the status is set, so it holds only what is logged from the press
            // onwards.
            eng::LogCapture log;
            g.app().ScriptBack();
            g.Frames(1);
            // An empty expected line has the terminator as its first character, so the dereference
            // is false and no operation may appear.
            if (changing || !*row.expectedLine) EXPECT_FALSE(AnyOperation(log));
            else EXPECT_TRUE(log.Contains(row.expectedLine));
            // The dropped press is not kept for the frame after the lock clears.
            GameScene::changing = false;
            log.Clear();
            g.Frames(1);
            EXPECT_FALSE(AnyOperation(log));
            // None of these statuses is Home, so a quit would mean the press was routed by the
            // wrong status.
            EXPECT_FALSE(g.app().QuitRequested());
        }
    }
}

TEST(GameSceneBackKey, OnHomeItQuitsAndOnlyWhenNotChanging) {
    GameHarness g;
    g.Frames(2);
    ASSERT_EQ(g.Value("GameScene.SceneStatus"), "Home");
    // Nothing is stored yet, so the entry found at the end can only come from the quit.
    EXPECT_FALSE(g.Dump()["prefs"].contains("GameDb"));
    GameScene::changing = true;
    g.app().ScriptBack();
    g.Frames(2);
    EXPECT_FALSE(g.app().QuitRequested());
    GameScene::changing = false;
    g.app().ScriptBack();
    g.Frames(1);
    EXPECT_TRUE(g.app().QuitRequested());
    // The saved game was written on the way out.
    EXPECT_TRUE(g.Dump()["prefs"].contains("GameDb"));
}

TEST(GameSceneBackKey, ClickyActsLikeTheKeyWithoutIt) {
    GameHarness g;
    g.Frames(60); // past the home-screen intro, which holds the input lock
    GameScene* view = GameScene::instance;
    eng::LogCapture log;
    view->SceneStatus = Status::Map;
    // Called directly, so the log line is there at once, without running a frame.
    view->Clicky();
    EXPECT_TRUE(log.Contains("[NoBlurCanvus] OpenHome"));
    log.Clear();
    GameScene::changing = true;
    view->Clicky();
    EXPECT_FALSE(AnyOperation(log));
    GameScene::changing = false;
    view->SceneStatus = Status::Pause;
    view->Clicky();
    EXPECT_FALSE(AnyOperation(log));
}

TEST(GameSceneBackKey, AReviveOfferTakesTheBackKeyFromTheOptionsBoard) {
    GameHarness g;
    g.Frames(60); // past the home-screen intro, which holds the input lock
    GameScene* view = GameScene::instance;
    view->SceneStatus = Status::Game;
    // The offer moves the status from Game to Revive, which sends the press to noReviveButton.
    // EndReviveOffer goes back to Game only while the status is still Revive.
    view->BeginReviveOffer();
    EXPECT_EQ(g.Value("GameScene.SceneStatus"), "Revive");
    eng::LogCapture log;
    g.app().ScriptBack();
    g.Frames(1);
    EXPECT_TRUE(log.Contains("[CreateLevel] noReviveButton"));
    EXPECT_FALSE(log.Contains("[OptionBoard] OpenBoard"));
    view->EndReviveOffer();
    EXPECT_EQ(g.Value("GameScene.SceneStatus"), "Game");
    // A status set while the offer was open (the map after a decline) stays.
    view->BeginReviveOffer();
    view->SceneStatus = Status::Map;
    view->EndReviveOffer();
    EXPECT_EQ(view->SceneStatus, Status::Map);
}

TEST(GameSceneView, StatusIsNullUntilTheFirstFrameAndTheLevelRootWakesAtItsEnd) {
    GameHarness g;
    auto d = g.Dump();
    EXPECT_EQ(d["GameScene"]["SceneStatus"], "Null");
    EXPECT_EQ(d["GameScene"]["instance"], true);
    EXPECT_EQ(d["GameScene"]["changing"], false);
    EXPECT_EQ(d["GameScene"]["GameOver"], true);
    EXPECT_EQ(d["GameScene"]["isInLevelMode"], true);
    eng::GameObject* levelRoot = g.world().Find("/CreateLevelPoint");
    ASSERT_NE(levelRoot, nullptr);
    // The level root starts switched off while the view is already on; the first frame turns it on
    // and moves the status to Home.
    EXPECT_FALSE(levelRoot->activeSelf());
    EXPECT_TRUE(g.world().Find("/GameScene/View")->activeSelf());
    g.Frames(1);
    EXPECT_EQ(g.Value("GameScene.SceneStatus"), "Home");
    EXPECT_TRUE(levelRoot->activeSelf());
    EXPECT_TRUE(GameScene::instance->LevelMenuBoard->activeSelf());
}

TEST(GameMgrInit, PreparesThePoolShowsTheViewAppendsTheScheduleAndReportsTheStart) {
    GameHarness g;
    GameMgr* mgr = Singleton<GameMgr>::Existing();
    ASSERT_NE(mgr, nullptr);
    // The harness start-up has already run Init once, so the mgr->Init() further down is the
    // second run.
    EXPECT_EQ(mgr->InitCount(), 1);
    ASSERT_TRUE(mgr->Audios);
    EXPECT_EQ(mgr->Audios->AudioSources.size(), 16u);
    EXPECT_NE(mgr->Audios->gameObject()->Find("Audio Sources"), nullptr);
    EXPECT_EQ(Tuner::interstitialShowLogic, (std::vector<int>{4, 0, 3, 60, 2, 100}));
    EXPECT_EQ(GameAnalytics::InitializeCount(), 1);
    ASSERT_EQ(GameAnalytics::Events().size(), 1u);
    const auto& e = GameAnalytics::Events()[0];
    EXPECT_EQ(e.status, GameAnalytics::ProgressionStatus::Start);
    EXPECT_EQ(e.progression01, "App_Open");
    EXPECT_EQ(e.progression02, "GameMgr_Init");
    EXPECT_EQ(e.progression03, "Unlock_Level");
    EXPECT_EQ(e.score, 0);
    EXPECT_EQ(Tuner::LevelList.size(), 90u);

    // A second start-up (the data reset) keeps the pool and appends again.
    auto first = mgr->Audios->AudioSources;
    // The unlocked level becomes the score of the start event: 0 in the first one, 7 in the
    // second.
    TechMgr::Datastore()->GameDb().UnlockedLevel = 7;
    mgr->Init();
    EXPECT_EQ(mgr->Audios->AudioSources, first);
    // Init appends without clearing: six numbers from the first run and six more from this one,
    // with the first six still in front.
    EXPECT_EQ(Tuner::interstitialShowLogic.size(), 12u);
    EXPECT_EQ(std::vector<int>(Tuner::interstitialShowLogic.begin(), Tuner::interstitialShowLogic.begin() + 6),
              (std::vector<int>{4, 0, 3, 60, 2, 100}));
    ASSERT_EQ(GameAnalytics::Events().size(), 2u);
    EXPECT_EQ(GameAnalytics::Events()[1].score, 7);
}

TEST(GameMgrInit, AScheduleThatDoesNotParseAppendsNothing) {
    GameHarness g;
    // Start-up has already put its six numbers in, so the list is emptied to show what the second
    // Init adds.
    Tuner::interstitialShowLogic.clear();
    RemoteConfig bad;
    // The 4 before the bad entry parses on its own, but it must not be appended either: the
    // schedule counts as a whole or not at all.
    bad.AdInterstitialShowLogic = "{4,x,3}";
    TechMgr::Remote()->SetConfig(bad);
    Singleton<GameMgr>::Existing()->Init();
    EXPECT_TRUE(Tuner::interstitialShowLogic.empty());
    // A bad schedule does not stop Init: the start event is still sent, one from start-up and one
    // from this run.
    EXPECT_EQ(GameAnalytics::Events().size(), 2u);
}

TEST(GameSceneView, TunerTakesTheScreenWidthAndTheSavedMapCut) {
    GameHarness g;
    EXPECT_NE(Tuner::instance, nullptr);
    EXPECT_FLOAT_EQ(Tuner::screenAspect, eng::Screen::ReferenceWidth());
    // The first cut moves from its default of 2 to 4. Button 3 then lies before it, in group 0,
    // and button 5 past it, in group 1, which shows that the saved list is read and not a fixed
    // one.
    TechMgr::Datastore()->GameDb().BossPlace = {4, 9, 19, 29, 39, 49, 59, 74, 89};
    EXPECT_EQ(Tuner::thisButtonGroup(3), 0);
    EXPECT_EQ(Tuner::thisButtonGroup(5), 1);
}

TEST(GameSceneBackKey, ClosingTheWindowWritesTheSavedGameToo) {
    GameHarness g;
    g.Frames(2);
    // Changed in memory only, so the stored 3 has to come from Quit.
    TechMgr::Datastore()->GameDb().UnlockedLevel = 3;
    g.app().Quit(); // what the window's close event calls
    auto stored = nlohmann::json::parse(g.Dump()["prefs"]["GameDb"].get<std::string>());
    EXPECT_EQ(stored["UnlockedLevel"], 3);
}

// A screen change come to rest asks for one heap trim at the end of the
// frame; the frames after, on the same screen, and a change still under way
// ask for none.
TEST(GameSceneHeapTrim, OneTrimPerScreenChangeOnceItRests) {
    GameHarness g;
    g.Frames(3);
    GameScene* view = GameScene::instance;
    ASSERT_NE(view, nullptr);
    g.Frames(2);
    // The count is a running total that start-up has already raised, so the later checks are made
    // against this base.
    const int settled = eng::HeapPolicy::TrimCount();
    g.Frames(5);
    EXPECT_EQ(eng::HeapPolicy::TrimCount(), settled) << "no change, no trim";

    // The new status is in place from here, but the trim waits for the lock: none in the three
    // locked frames, one in the first frame after it clears, none in the five that follow.
    view->SceneStatus = Status::Map;
    GameScene::changing = true;
    g.Frames(3);
    EXPECT_EQ(eng::HeapPolicy::TrimCount(), settled) << "not while the change runs";
    GameScene::changing = false;
    g.Frames(1);
    EXPECT_EQ(eng::HeapPolicy::TrimCount(), settled + 1) << "once it rests";
    g.Frames(5);
    EXPECT_EQ(eng::HeapPolicy::TrimCount(), settled + 1);
}
