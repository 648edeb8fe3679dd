#include "play/CreateLevel.h"
#include "core/Look.h"

#include "FlowScene.h"
#include "PlayScene.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Screen.h"
#include "support/SdlEvents.h"

#include <cstdlib>
#include <filesystem>

using play::test::FlowScene;
using play::test::PlayScene;

// The hub view's own flow: the copy goes under /CreateLevelPoint, the hub's
// shoot area shoots, and the level is drawn under the game's interface.
TEST(CreateLevel, HubViewFlowPlaysAndDrawsALevel) {
    PlayScene s;
    s.Enter(11);
    ASSERT_TRUE(s.flow().CurrentLevel);
    EXPECT_EQ(s.flow().CurrentLevel->Parent(), s.game.world().Find("/CreateLevelPoint"));
    ASSERT_TRUE(GameScene::instance && GameScene::instance->ShootButton);
    auto* shoot = GameScene::instance->ShootButton->GetComponent<eng::EventTrigger>();
    ASSERT_NE(shoot, nullptr);
    s.game.Frames(30);
    auto png = s.game.DataDir() / "level12.png";
    ASSERT_TRUE(s.game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::string(keep) + "/level12_in_play.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // A player's tap on the hub's shoot area sends the ball up out of its cup.
    ASSERT_TRUE(s.ball().inCup);
    ASSERT_TRUE(GameScene::instance->ShootButton->activeInHierarchy());
    s.game.Tap({300, -400});
    EXPECT_TRUE(s.RunUntil([&] { return !s.ball().inCup; }, 120));
}


// The shoot area is live from the level's creation until the level is taken
// down for the map: before entering and after the return it takes no press.
TEST(CreateLevel, ShootAreaIsLiveOnlyInALevel) {
    FlowScene s;
    eng::GameObject* area = CreateLevel::ShootArea();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->activeInHierarchy()) << "on the map";
    ASSERT_TRUE(s.EnterAndSettle(0));
    EXPECT_TRUE(area->activeInHierarchy());
    ASSERT_TRUE(s.game.Press("/GameScene/View/UICanvas/UIObjects/MenuButton")) << "the menu button sits above the shoot area";
    EXPECT_TRUE(s.play.RunUntil([&] { return !s.flow().CurrentLevel && !GameScene::changing; }, 120));
    EXPECT_FALSE(area->activeInHierarchy()) << "taken down with the level";
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Map);
}

// A mouse click, a touch and the Space key each shoot, through the app's own
// event polling and the event system's hit test.
TEST(CreateLevel, MouseTouchAndSpaceShoot) {
    struct Row {
        const char* what;
        std::function<void()> down, up;
    };
    // Screen pixels, (0, 0) top left: below the middle, a little right.
    auto x = [] { return eng::Screen::Width() / 2 + 40; };
    auto y = [] { return eng::Screen::Height() * 2 / 3; };
    const Row rows[] = {
        {"mouse", [&] { eng::test::PushMouse(SDL_MOUSEBUTTONDOWN, x(), y()); },
         [&] { eng::test::PushMouse(SDL_MOUSEBUTTONUP, x(), y()); }},
        {"touch", [] { eng::test::PushFinger(SDL_FINGERDOWN, 0.3f, 0.6f); }, [] { eng::test::PushFinger(SDL_FINGERUP, 0.3f, 0.6f); }},
        {"space", [] { eng::test::PushKey(SDL_KEYDOWN, SDLK_SPACE); }, [] { eng::test::PushKey(SDL_KEYUP, SDLK_SPACE); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        FlowScene s;
        ASSERT_TRUE(s.EnterAndSettle(0));
        s.game.Seconds(1); // the banner has faded
        ASSERT_TRUE(s.play.ball().inCup);
        r.down();
        s.game.Frames(1);
        r.up();
        EXPECT_TRUE(s.play.RunUntil([&] { return !s.play.ball().inCup; }, 60));
    }
}

// What lies over the shoot area wins the press: the menu button, and any
// overlay on /NoBlurCanvus (here the options board) above the level.
TEST(CreateLevel, InterfaceAboveTheShootAreaWinsThePress) {
    FlowScene s;
    ASSERT_TRUE(s.EnterAndSettle(0));
    s.game.Seconds(1);
    auto* events = eng::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    eng::GameObject* area = CreateLevel::ShootArea();
    EXPECT_EQ(events->HandlerAt({0, 0}), area) << "the middle of the screen shoots";
    eng::GameObject* menu = s.Find("/GameScene/View/UICanvas/UIObjects/MenuButton");
    eng::Vec2 at;
    std::string why;
    ASSERT_TRUE(events->AimAt(*menu, at, why)) << why;
    EXPECT_EQ(events->HandlerAt(at), menu);
    // The options board opens over the level (the back key in play opens it):
    // a tap in the middle reaches the board, not the shoot area.
    s.game.app().ScriptBack();
    s.game.Seconds(1);
    ASSERT_EQ(s.view().SceneStatus, GameScene::StayInScene::OptionBoard);
    EXPECT_NE(events->HandlerAt({0, 0}), area);
    EXPECT_FALSE(events->AimAt(*area, at, why));
    s.game.Tap({0, 0});
    s.game.Seconds(1);
    EXPECT_TRUE(s.play.ball().inCup) << "no shot under the board";
}

// Where a won level leads, by case: the level and unlock moves, the prompt
// counters, and the screen the player ends on.
TEST(CreateLevel, OutcomeOfAWin) {
    using O = CreateLevel::WinOutcome;
    struct Row {
        const char* name;
        int level, unlocked;
        int straightWins, losses;
        O outcome;
        int levelAfter, unlockedAfter;
        bool countersCleared;
        /// After 3 s: the return's status, or the one the panel or screen that follows sets.
        GameScene::StayInScene status, orStatus;
        const char* music;
    };
    using S = GameScene::StayInScene;
    const Row rows[] = {
        {"first win of level 1", 0, 0, 9, 9, O::MapWithBartender, 1, 1, false, S::Map, S::JohnOrFB, "MapBGM"},
        {"replay", 4, 8, 3, 5, O::Map, 5, 8, false, S::Map, S::Map, "MapBGM"},
        {"replay past the prompt", 4, 8, 4, 0, O::MapWithPostCheck, 5, 8, true, S::Map, S::JohnOrFB, "MapBGM"},
        {"first win of a boss level", 2, 2, 9, 9, O::MapPass, 3, 3, false, S::Game, S::Share, "MapBGM"},
        {"ordinary first win", 3, 3, 0, 5, O::NextLevel, 4, 4, false, S::Game, S::Game, "LevelBGM"},
        {"first win past the prompt", 12, 12, 0, 6, O::MapWithPostCheck, 13, 13, true, S::Map, S::JohnOrFB, "MapBGM"},
        {"level 90", 89, 89, 9, 9, O::LastLevel, 89, 89, false, S::Map, S::Map, "MapBGM"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FlowScene s(r.unlocked);
        ASSERT_TRUE(s.EnterAndSettle(r.level));
        eng::Handle<eng::GameObject> copy = s.flow().CurrentLevel;
        GameScene::straightWinNumber = r.straightWins;
        GameScene::addUpAttempNumber = r.losses;
        GameScene::GameOver = true; // as the landing in the top cup left it

        s.flow().createLevel();
        s.game.Frames(2);
        EXPECT_EQ(s.flow().lastOutcome, r.outcome) << CreateLevel::WinOutcomeName(s.flow().lastOutcome);
        EXPECT_EQ(s.db().GameLevel, r.levelAfter);
        EXPECT_EQ(s.db().UnlockedLevel, r.unlockedAfter);
        EXPECT_EQ(GameScene::straightWinNumber == 0 && GameScene::addUpAttempNumber == 0, r.countersCleared);
        s.game.Seconds(3);
        const auto status = s.view().SceneStatus;
        EXPECT_TRUE(status == r.status || status == r.orStatus) << GameScene::StatusName(status);
        EXPECT_EQ(s.MusicPlaying(), r.music);
        if (r.outcome == O::NextLevel) {
            EXPECT_TRUE(s.flow().CurrentLevel);
            EXPECT_NE(s.flow().CurrentLevel.Get(), copy.Get());
        } else {
            EXPECT_FALSE(copy) << "the level copy is destroyed on the way out";
            EXPECT_FALSE(s.flow().CurrentLevel) << "the stale reference tests absent";
            EXPECT_TRUE(s.Active(s.view().LevelMenuBoard));
            EXPECT_FALSE(s.Active(s.view().UIObjects));
            EXPECT_TRUE(GameScene::GameOver);
        }
        if (r.outcome == O::MapPass) EXPECT_FALSE(GameScene::inMap) << "the map pass keeps the map off";
        else if (r.outcome != O::NextLevel && status == GameScene::StayInScene::Map) {
            EXPECT_TRUE(GameScene::inMap);
            EXPECT_FALSE(GameScene::changing) << "the return releases the lock";
        }
    }
}

TEST(CreateLevel, LikePostMapIsTheFirstMatch) {
    const std::vector<int> cut{2, 9, 19, 29, 39, 49, 59, 74, 89};
    struct Row {
        int unlocked, level, map;
    };
    const Row rows[] = {
        {1, 1, -1},   // the furthest level lies in the first map
        {2, 2, -1},
        {3, 3, 0},    // first level of the second map
        {9, 9, 0},
        {10, 10, 1},
        {21, 21, 2},  // the fourth map: one of three cocktails
        {50, 21, 2},  // a replay: maps 2 to 5 match, the first counts
        {89, 89, 7},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CreateLevel::LikePostMap(cut, r.unlocked, r.level), r.map) << r.unlocked << " " << r.level;
}

// The post panel opens after the return has finished, once.
TEST(CreateLevel, PostPanelOpensOnceAfterTheReturn) {
    FlowScene s(50);
    ASSERT_TRUE(s.EnterAndSettle(20));
    NoBlurCanvus::instance->FBButtonID = -1;
    GameScene::straightWinNumber = 4;
    eng::Random::ScriptInts({2});
    s.flow().createLevel();
    int frames = s.FramesUntil([] { return NoBlurCanvus::instance->FBButtonID != -1; }, 120);
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames, 36) << "not before the return's end (0.6 s and two frames)";
    // Either the return just released the lock, or the panel took over the screen.
    const auto status = s.view().SceneStatus;
    EXPECT_TRUE((status == GameScene::StayInScene::Map && !GameScene::changing) ||
                status == GameScene::StayInScene::JohnOrFB);
    EXPECT_EQ(NoBlurCanvus::instance->FBButtonID, 3) << "post id from the first matching map's draw";
    s.game.Seconds(1);
    EXPECT_NE(s.view().SceneStatus, GameScene::StayInScene::Game);
}

TEST(CreateLevel, RestartMakesAFreshCopy) {
    FlowScene s;
    ASSERT_TRUE(s.EnterAndSettle(1));
    eng::Handle<eng::GameObject> old = s.flow().CurrentLevel;
    const int tries = s.flow().tries;
    GameScene::oneStageAttempNumber = 0;
    s.flow().StartRoutine(s.flow().WhiteAni());
    EXPECT_TRUE(s.Active(s.flow().WhiteImage));
    s.game.Frames(9);
    EXPECT_NEAR(Look::Alpha(s.flow().WhiteImage.Get()), 1, 1e-3) << "flash up in 0.15 s";
    int copied = s.FramesUntil([&] { return s.flow().CurrentLevel.Get() != old.Get(); }, 30);
    EXPECT_NEAR(copied, 6, 1) << "the copy after the 0.1 s colour turn";
    EXPECT_EQ(Look::GetText(s.view().TopLevelText.Get()), "Level : 2");
    s.game.Frames(2);
    EXPECT_FALSE(old);
    EXPECT_EQ(s.flow().tries, tries + 1);
    s.game.Seconds(0.2f);
    EXPECT_FALSE(s.Active(s.flow().WhiteImage));
    EXPECT_TRUE(s.play.RunUntil([] { return GlassBall::instance && GlassBall::instance->inCup; }, 120));
}

TEST(CreateLevel, MenuButtonReturnsToTheMap) {
    FlowScene s;
    ASSERT_TRUE(s.EnterAndSettle(1));
    eng::Handle<eng::GameObject> copy = s.flow().CurrentLevel;
    ASSERT_TRUE(s.game.Press("/GameScene/View/UICanvas/UIObjects/MenuButton"));
    s.game.Seconds(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(s.view().SceneStatus, GameScene::StayInScene::Map);
    EXPECT_FALSE(GameScene::changing);
    EXPECT_TRUE(s.flow().IsRoutineRunning("nowButtonAni")) << "the furthest level's button pulses";
    EXPECT_EQ(s.MusicPlaying(), "MapBGM");
}

#ifndef NDEBUG
TEST(CreateLevel, TestButtonsWinAndLose) {
    FlowScene s;
    ASSERT_NE(s.Find("/GameScene/View/UICanvas/CheatButtonGroup/FlowTestButtons/FastWin"), nullptr);
    ASSERT_TRUE(s.EnterAndSettle(3));
    const int losses = GameScene::addUpAttempNumber;
    const int tries = s.flow().tries;
    const int levelTries = GameScene::oneStageAnyliticsAttempNumber;
    s.flow().FastLose();
    EXPECT_EQ(GameScene::oneStageAnyliticsAttempNumber, levelTries + 1);
    EXPECT_EQ(Look::GetText(s.view().TopTryText.Get()), "Try : " + std::to_string(levelTries + 1))
        << "the tries of this level, not the pacing counter";
    EXPECT_TRUE(s.Settle());
    EXPECT_EQ(s.flow().tries, tries + 1);
    EXPECT_EQ(GameScene::addUpAttempNumber, losses) << "a test loss is not a counted loss";
    s.flow().FastWin();
    EXPECT_EQ(s.db().GameLevel, 4);
}
#endif

// The bot, on a first launch, leaves home, presses level 1 on the map and
// wins it; the unlock is in the saved game and survives a restart.
TEST(CreateLevel, AutoplayWinsLevelOneAndTheUnlockSurvivesARestart) {
    eng::test::TempDir dir;
    {
        eng::test::GameHarness g(dir.Path(), {"--autoplay"});
        // The level flow wakes when the hub view opens, as the bot leaves home.
        for (int i = 0; i < 600 && !CreateLevel::instance; ++i) g.Frames(1);
        ASSERT_NE(CreateLevel::instance, nullptr) << "the bot never left home";
        CreateLevel* f = CreateLevel::instance;
        int frames = 0;
        while (frames < 60 * 150 && !(f->lastOutcome == CreateLevel::WinOutcome::MapWithBartender &&
                                      !f->IsRoutineRunning("NewUnlockChecker"))) {
            g.Frames(1);
            ++frames;
        }
        ASSERT_LT(frames, 60 * 150) << "level 1 not won";
        std::printf("level 1 won and the bartender asked for after %d frames\n", frames);
        g.Frames(2);
        EXPECT_EQ(g.Value("records.GameDb.UnlockedLevel"), 1);
        EXPECT_EQ(g.Value("records.GameDb.GameLevel"), 1);
        EXPECT_EQ(g.Value("GameScene.SceneStatus"), "JohnOrFB") << "the bartender's panel";
        g.app().Quit();
        g.Frames(1);
    }
    eng::test::GameHarness again(dir.Path());
    again.Frames(2);
    EXPECT_EQ(again.Value("records.GameDb.UnlockedLevel"), 1);
}
