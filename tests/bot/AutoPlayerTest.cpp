// The bot plays real levels in the booted game, headless on the fixed clock.
#include "bot/AutoPlayer.h"

#include "play/FlowScene.h"
#include "play/PlayScene.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "platform/scene/SceneLoader.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

// A data folder holding the saved game of a player who has unlocked up to `unlocked` (none at 0).
const std::filesystem::path& WithSave(const eng::test::TempDir& data, int unlocked) {
    if (unlocked > 0) eng::test::PlaceSavedGame(data.Path(), eng::test::PlayedUpTo(unlocked));
    return data.Path();
}

// The game booted with the bot (--autoplay), from the home screen: it leaves
// home, presses the furthest unlocked level on the map and plays on from there.
struct BotRun {
    eng::test::TempDir data;
    std::unique_ptr<eng::test::GameHarness> game;
    AutoPlayer* bot = nullptr;
    int relaunches = 0;

    explicit BotRun(int unlocked = 0) {
        WithSave(data, unlocked);
        Launch();
    }
    /// Starts the app on the data folder, as a player opens it.
    void Launch() {
        bot = nullptr;
        game.reset();
        game = std::make_unique<eng::test::GameHarness>(data.Path(),
                                                         std::vector<std::string>{"--autoplay", "--seed", "20240601"});
        eng::GameObject* o = game->world().Find("/AutoPlayer");
        if (!o || !(bot = o->GetComponent<AutoPlayer>())) throw std::runtime_error("no bot in an --autoplay boot");
        // The level flow wakes when the hub view opens, as the bot leaves home.
        for (int i = 0; i < 600 && !CreateLevel::instance; ++i) game->Frames(1);
        if (!CreateLevel::instance) throw std::runtime_error("the bot never reached the level flow");
    }
    /// Cuts off a try the bot cannot finish, the way a player gives one up:
    /// "No, thanks" on a revive offer, the level's menu button back to the
    /// map (the bot enters the level again), or, when the input lock leaves
    /// no way out, closing the app and opening it again.
    void GiveUpTheTry() {
        bot->SetEnabled(false);
        game->Frames(3); // the bot's last tap is over
        const auto status = GameScene::instance->SceneStatus;
        if (status == GameScene::StayInScene::Revive && game->CanPress(kNoRevive)) game->Press(kNoRevive);
        else if (game->CanPress(kMenuButton)) game->Press(kMenuButton);
        else {
            ++relaunches;
            Launch();
            return;
        }
        game->Seconds(2);
        bot->SetEnabled(true);
    }
    /// Frames until the bot has won one more level or `maxTries` tries of it
    /// are spent; the tries it took.
    int PlayUntilPast(int level, int maxTries) {
        int used = 0;
        // A try the bot cannot finish (it never sees a shot) is cut off after 40 s.
        long tryFrames = 0;
        const int startWins = CreateLevel::instance->wins;
        int lastTries = CreateLevel::instance->tries;
        while (CreateLevel::instance->wins == startWins && used <= maxTries) {
            game->Frames(1);
            CreateLevel* f = CreateLevel::instance;
            if (f->tries != lastTries) {
                used += f->tries - lastTries;
                lastTries = f->tries;
                tryFrames = 0;
            } else if (++tryFrames > 60 * 40) {
                const int before = relaunches;
                GiveUpTheTry();
                if (relaunches != before) { // a new app: its count starts again, its first try still to come
                    if (PlayGameDb().UnlockedLevel > level) break;
                    lastTries = CreateLevel::instance->tries;
                    return used + PlayUntilPast(level, maxTries - used);
                }
                tryFrames = 0;
            }
        }
        EXPECT_GE(PlayGameDb().GameLevel, level) << "the bot played level " << level + 1;
        return used;
    }
    static inline const std::string kMenuButton = "/GameScene/View/UICanvas/UIObjects/MenuButton";
    static inline const std::string kNoRevive = "/NoBlurCanvus/ReviveGroup/NoReviveButton";
};

} // namespace

TEST(AutoPlayer, WinsTheFirstLevels) {
    BotRun run; // a first launch
    for (int level = 0; level < 3; ++level) {
        int tries = run.PlayUntilPast(level, 30);
        EXPECT_LE(tries, 30) << "level " << level + 1;
    }
}

// Every level can be won by timing: the bot, on a fixed seed, wins each level of a map within a
// bounded number of tries. One case per map so the maps run side by side, each from a saved game
// that has the map's first level as the furthest unlocked one.
class AutoPlayerMap : public testing::TestWithParam<int> {};

TEST_P(AutoPlayerMap, WinsEveryLevel) {
    constexpr int kMaxTries = 40;
    const int map = GetParam();
    const int first = map == 0 ? 0 : Tuner::DefaultBossPlace[static_cast<size_t>(map - 1)] + 1;
    const int last = Tuner::DefaultBossPlace[static_cast<size_t>(map)];
    BotRun run(first);
    for (int level = first; level <= last; ++level) {
        int tries = run.PlayUntilPast(level, kMaxTries);
        EXPECT_LE(tries, kMaxTries) << "level " << level + 1 << " not won";
        if (tries > kMaxTries) break; // the bot stays on it: the later levels stay locked
    }
    // No input leaves a try whose ball never comes down while the lock is
    // on: the app is closed and opened again. Kept in the test's record.
    RecordProperty("relaunches", run.relaunches);
    if (run.relaunches > 0) std::cout << "map " << map + 1 << ": " << run.relaunches << " tries left only by closing the app\n";
}

INSTANTIATE_TEST_SUITE_P(Maps, AutoPlayerMap, testing::Range(0, Tuner::MapCount),
                         [](const testing::TestParamInfo<int>& i) { return "Map" + std::to_string(i.param + 1); });

// The bot shoots by a tap on the shoot area, so it cannot shoot through what
// covers it: under the options board it holds, and it plays on once the
// board is closed.
TEST(AutoPlayer, ShootsOnlyWhereATapReachesTheShootArea) {
    play::test::FlowScene s(0); // a first launch: the win unlocks level 2
    ASSERT_TRUE(s.EnterAndSettle(0));
    s.game.app().ScriptBack(); // the back key in play opens the options board over the level
    s.game.Seconds(1);
    ASSERT_EQ(s.view().SceneStatus, GameScene::StayInScene::OptionBoard);
    eng::GameObject* o = s.game.world().CreateObject("AutoPlayer"); // where --autoplay puts it
    o->SetPersistent(true);
    AutoPlayer* bot = o->AddComponent<AutoPlayer>();
    s.game.Seconds(5);
    EXPECT_EQ(bot->taps, 0) << "no tap reaches the shoot area under the board";
    EXPECT_TRUE(s.play.ball().inCup);
    s.game.app().ScriptBack(); // closes the board
    EXPECT_TRUE(s.play.RunUntil([] { return PlayGameDb().UnlockedLevel == 1; }, 60 * 30)) << "won by taps";
    EXPECT_GT(bot->taps, 0);
}

// One tap at a time: a tap's press and release take the next two frames,
// and no other tap is sent before they have run.
TEST(AutoPlayer, TapsOneAtATime) {
    eng::test::GameHarness game; // no bot: tapped by hand below
    game.Seconds(1.5f);           // home's intro is over
    eng::GameObject* tap = game.world().Find("/NoBlurCanvus/Home/TapToStart");
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(AutoPlayer::TapOn(*tap));
    EXPECT_TRUE(AutoPlayer::TapInFlight());
    EXPECT_FALSE(AutoPlayer::TapOn(*tap)) << "the first tap is still in flight";
    game.Frames(2);
    EXPECT_TRUE(AutoPlayer::TapInFlight()) << "its release is seen this frame";
    game.Frames(1);
    EXPECT_FALSE(AutoPlayer::TapInFlight());
    game.Seconds(1);
    EXPECT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::Map) << "the one tap went to the tap text";
}

// The flight model the bot aims with, on shots whose ends are worked out by hand.
TEST(AutoPlayerPredict, WallsAndRims) {
    AutoPlayer::Shot base;
    base.launchY = -7.32f;
    base.vy = 46;
    base.restY = -0.35f;
    base.solidY = base.apexClear = 0.4f;
    base.fieldHalf = 5.24f;
    base.targetX = 2.55f;
    struct Row {
        const char* what;
        float launchX, vx;
        bool reaches;
        float minX, maxX;
    };
    const Row rows[] = {
        {"straight up lands under the launch", 1.0f, 0, true, 0.99f, 1.01f},
        // Hits the wall once solid: only a quarter of the sideways speed comes back.
        {"solid wall hit keeps a quarter", 2.54f, 7.67f, true, 4.2f, 4.5f},
        // Leaves the screen side before it is solid: turned right round.
        {"passing wall hit turns right round", 4.0f, 7.67f, true, -2.0f, 3.4f},
    };
    for (const Row& r : rows) {
        AutoPlayer::Shot s = base;
        s.launchX = r.launchX;
        s.vx = r.vx;
        AutoPlayer::Outcome o = AutoPlayer::Predict(s);
        EXPECT_EQ(o.reaches, r.reaches) << r.what;
        EXPECT_GE(o.x, r.minX) << r.what;
        EXPECT_LE(o.x, r.maxX) << r.what;
    }
    // A solid ball dropping onto a rim misses.
    AutoPlayer::Shot s = base;
    s.launchX = 2.55f - 0.93f;
    s.rims = {{.dx = -0.93f, .y = -1.65f, .halfW = 0.07f, .halfH = 0.85f}};
    EXPECT_FALSE(AutoPlayer::Predict(s).reaches);
}

TEST(AutoPlayerPredict, ASweepIsReadAsASwing) {
    AutoPlayer::Shot s;
    s.targetOmega = 3.14159265f / 2; // a 2 s leg
    s.targetX = 4;                    // resting at the right edge
    s.targetVX = 0;
    EXPECT_NEAR(AutoPlayer::GlassAt(s, 1), 0, 1e-4);
    EXPECT_NEAR(AutoPlayer::GlassAt(s, 2), -4, 1e-4);
    s.targetOmega = 0; // not known yet: carried on as it moves
    s.targetVX = -1;
    EXPECT_NEAR(AutoPlayer::GlassAt(s, 1), 3, 1e-4);
}

// --autoplay endless: in by the home screen's endless button, shots through
// the shoot area, and after a game over the result button starts the next
// run. With this seed the first run ends at floor 131.
TEST(AutoPlayerEndless, PlaysRunAfterRunThroughInput) {
    eng::test::TempDir data;
    eng::test::GameHarness game(data.Path(), {"--autoplay", "endless", "--seed", "4"});
    eng::GameObject* o = game.world().Find("/AutoPlayer");
    ASSERT_NE(o, nullptr);
    AutoPlayer* bot = o->GetComponent<AutoPlayer>();
    ASSERT_TRUE(bot && bot->endless);
    game.Seconds(60);
    EXPECT_EQ(game.Value("GameScene.SceneStatus"), "Game");
    EXPECT_EQ(game.Value("GameScene.isInLevelMode"), false);
    EXPECT_GT(game.Value("Endless.gamePoint").get<int>(), 20) << "the bot climbs";
    game.Seconds(600);
    EXPECT_GE(bot->endlessRuns, 1) << "a game over, then the result button";
    EXPECT_GE(game.Value("Endless.runs").get<int>(), 2);
    EXPECT_GE(game.Value("records.GameDb.endlessRetrySessionList").size(), 1u);
    EXPECT_LE(game.Value("Endless.floorsAlive").get<int>(), 8) << "floors below the screen are cleaned up";
}
