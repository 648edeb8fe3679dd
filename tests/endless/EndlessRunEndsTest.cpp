// How an endless run ends at its edges, played through input: the bot
// (--autoplay endless, which taps as a player does) or timed taps bring the
// run to the moment, the player leaves by the back key or the menu button,
// and the saved game and the scene are read afterwards.
#include "core/GameScene.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "endless/Rocket.h"
#include "levels/FloorKind.h"
#include "bot/AutoPlayer.h"
#include "play/MovingCup.h"
#include "play/PlayerCup.h"
#include "support/EndlessEntry.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using eng::GameObject;
using eng::test::GameHarness;

namespace {
const char* kMenu = "/GameScene/View/UICanvas/UIObjects/MenuButton";

enum class Way { BackKey, MenuButton };
const char* Name(Way w) { return w == Way::BackKey ? "back key" : "menu button"; }

/// The player leaves the run: the back key is seen on this frame, the menu
/// button's click on the frame after its press.
void Leave(GameHarness& game, Way way) {
    if (way == Way::BackKey) {
        game.app().ScriptBack();
        game.Frames(1);
    } else {
        game.Press(kMenu);
    }
}

/// Frames until `cond` holds (checked once per frame), at most `maxFrames`.
bool RunUntil(GameHarness& game, const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i <= maxFrames; ++i) {
        if (cond()) return true;
        if (i < maxFrames) game.Frames(1);
    }
    return false;
}

/// Back on the home screen, once it has settled, the endless button again.
bool EnterAgain(GameHarness& game) {
    if (!RunUntil(game, [&] { return !GameScene::changing && game.CanPress(eng::test::kEndlessButton); }, 60 * 4))
        return false;
    return game.Press(eng::test::kEndlessButton);
}

/// A data folder holding a saved game with this best endless score.
eng::test::TempDir& WithBest(eng::test::TempDir& dir, int best) {
    GameDb db = eng::test::PlayedUpTo(1);
    db.endlessHighestScore = best;
    eng::test::PlaceSavedGame(dir.Path(), db);
    return dir;
}

/// A run the bot plays on this seed; the test can take the phone from it.
struct BotRun {
    eng::test::TempDir dir;
    GameHarness game;
    AutoPlayer* bot = nullptr;
    BotRun(int seed, int best)
        : game(WithBest(dir, best).Path(), {"--autoplay", "endless", "--seed", std::to_string(seed)}) {
        GameObject* o = game.world().Find("/AutoPlayer");
        bot = o ? o->GetComponent<AutoPlayer>() : nullptr;
        if (!bot) throw std::runtime_error("no bot");
    }
    void Play(bool on) { bot->SetEnabled(on); }
    /// The bot plays until the ball rests in an edge floor's glass, then stops.
    PlayerCup* ToAnEdgeGlass() {
        const bool found = RunUntil(game, [] {
            GlassBallInfinity* b = GlassBallInfinity::instance;
            PlayerCup* pc = b && b->inCup ? b->Cup() : nullptr;
            return pc && pc->fallable && !pc->ifFirst;
        }, 60 * 300);
        Play(false);
        return found ? GlassBallInfinity::instance->Cup() : nullptr;
    }
    /// Lets the glass sweep until it starts to fall with `lives` extra lives held.
    bool UntilItFallsWith(PlayerCup* pc, int lives) {
        bool was = pc->falling;
        return RunUntil(game, [&] {
            const bool now = pc->falling, rising = now && !was;
            was = now;
            return rising && GlassBallInfinity::extraLife == lives;
        }, 60 * 60);
    }
};

size_t Records(GameHarness& game) { return game.Value("records.GameDb.endlessRetrySessionList").size(); }
} // namespace

// A run is recorded once, however close the player's leaving comes to its
// game over: before the game over records it (the floor touch records two
// frames on, the cup fall 0.2 s on), or after. Leaving also keeps the game
// over from starting.
TEST(EndlessRunEnds, LeavingAtTheGameOverRecordsTheRunOnce) {
    struct Row {
        bool cupFall;
        int framesAfter;
    };
    const Row rows[] = {{false, 0}, {false, 1}, {false, 2}, {false, 3},
                        {true, 0},  {true, 5},  {true, 11}, {true, 13}};
    for (const Row& r : rows)
        for (Way way : {Way::BackKey, Way::MenuButton}) {
            SCOPED_TRACE(std::string(r.cupFall ? "cup fall" : "floor touch") + ", " + Name(way) + " " +
                         std::to_string(r.framesAfter) + " frames after");
            std::unique_ptr<BotRun> bot;
            std::unique_ptr<GameHarness> plain;
            GameHarness* game = nullptr;
            if (r.cupFall) {
                // The bot reaches an edge floor; left alone there, the glass
                // falls until no life is left, and then once more.
                bot = std::make_unique<BotRun>(6, 0);
                game = &bot->game;
                PlayerCup* pc = bot->ToAnEdgeGlass();
                ASSERT_NE(pc, nullptr);
                ASSERT_TRUE(bot->UntilItFallsWith(pc, 0));
            } else {
                // No life, and a tap while the next glass stands aside: the ball falls back onto its floor.
                plain = std::make_unique<GameHarness>();
                game = plain.get();
                GlassBallInfinity* ball = eng::test::EnterEndless(*game);
                ASSERT_NE(ball, nullptr);
                ASSERT_TRUE(eng::test::TapForAMiss(*game, *ball));
                ASSERT_TRUE(RunUntil(*game, [ball] { return ball->once == 1; }, 60 * 4));
            }
            game->Frames(r.framesAfter);
            Leave(*game, way);
            game->Seconds(4);
            EXPECT_EQ(game->Value("GameScene.SceneStatus"), "Home");
            EXPECT_EQ(Records(*game), 1u);
            EXPECT_EQ(game->Value("records.GameDb.endlessRunCount"), 1);
        }
}

// A rocket lifting off as the player leaves is taken down with its run: the
// next run has no rocket outside its own copy. The record of the run left
// mid-ride names its cup kinds, though the ride scrolled its glass away.
TEST(EndlessRunEnds, LeavingDuringALiftOffTakesTheRocketAlongAndNamesTheCups) {
    // Below a best of 120 the schedule has rockets; with this seed the bot flies one.
    BotRun run(4, 120);
    eng::GameObject* root = run.game.world().Find("/CreateEndlessPoint");
    ASSERT_NE(root, nullptr);
    auto liftingOff = [root] {
        for (Rocket* r : root->GetComponentsInChildren<Rocket>(true))
            if (r->IsRoutineRunning("RocketAni")) return true;
        return false;
    };
    ASSERT_TRUE(RunUntil(run.game, liftingOff, 60 * 200)) << "no rocket ride";
    run.Play(false);
    run.game.Seconds(1);
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->Riding());
    ASSERT_FALSE(ball->TheCup) << "the ride has scrolled the gift's glass away";
    const std::string bottom(FloorKind::EndlessName(GlassBallInfinity::nowCupType));
    const std::string top(FloorKind::EndlessName(GlassBallInfinity::nextCupType));
    Leave(run.game, Way::BackKey);
    run.game.Seconds(3);
    ASSERT_EQ(run.game.Value("GameScene.SceneStatus"), "Home");
    const auto runs = run.game.Value("records.GameDb.endlessRetrySessionList");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(bottom, "");
    EXPECT_EQ(runs[0]["reachCupBottom"], bottom);
    EXPECT_EQ(runs[0]["reachCupTop"], top);

    ASSERT_TRUE(EnterAgain(run.game));
    run.game.Seconds(2);
    GameObject* copy = CreateLevelInfinity::CurrentLevel.Get();
    ASSERT_NE(copy, nullptr);
    for (Rocket* r : root->GetComponentsInChildren<Rocket>(true)) {
        bool inside = false;
        for (GameObject* p = r->gameObject(); p && !inside; p = p->Parent()) inside = p == copy;
        EXPECT_TRUE(inside) << "a rocket outside the run's copy";
    }
    for (GameObject* child : root->Children()) EXPECT_EQ(child, copy) << child->name << " left under the endless root";
}

// A glass that fell off its edge floor with a life held stands again at its
// own height, not where the fall had taken it, and a shot from it lands in
// the next glass before it falls again.
TEST(EndlessRunEnds, AGlassRevivedFromAFallStandsAtItsRestHeight) {
    BotRun run(6, 0);
    PlayerCup* pc = run.ToAnEdgeGlass();
    ASSERT_NE(pc, nullptr);
    ASSERT_GE(GlassBallInfinity::extraLife, 1);
    ASSERT_TRUE(run.UntilItFallsWith(pc, GlassBallInfinity::extraLife));
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    const int losses = ball->losses;
    ASSERT_TRUE(RunUntil(run.game, [ball, losses] { return ball->losses > losses && !ball->reviving; }, 60 * 3));
    run.game.Seconds(0.2f);
    EXPECT_EQ(ball->TheCup.Get(), pc->gameObject());
    EXPECT_NEAR(pc->transform().localPosition.y, pc->restLocalY, 1e-3);
    EXPECT_TRUE(ball->inCup);

    // The player plays on from it.
    const int point = GlassBallInfinity::gamePoint;
    run.Play(true);
    ASSERT_TRUE(RunUntil(run.game, [&] { return GlassBallInfinity::gamePoint > point || ball->losses > losses + 1; },
                         60 * 30));
    EXPECT_GT(GlassBallInfinity::gamePoint, point) << "a shot from the revived glass lands";
    EXPECT_EQ(ball->losses, losses + 1) << "no further fall first";
}

// The new-best banner belongs to its run: leaving during it, the next run's
// best line is not rewritten by it seconds later.
TEST(EndlessRunEnds, TheNewBestBannerEndsWithItsRun) {
    GameHarness game({}, {"--seed", "6"});
    GlassBallInfinity* ball = eng::test::EnterEndless(game, 2.8f);
    ASSERT_NE(ball, nullptr);
    game.Tap({0, 0});
    game.Seconds(1);
    ASSERT_TRUE(ball->overHigh) << "the first landing passes the best of 0";
    Leave(game, Way::MenuButton);
    ASSERT_TRUE(EnterAgain(game));
    game.Seconds(1);
    const auto line = "/GameScene/View/UICanvas/UIObjects/NewHighText:text";
    const auto shown = game.Value(line);
    ASSERT_TRUE(shown.is_string());
    for (int s = 0; s < 8; ++s) {
        game.Seconds(1);
        EXPECT_EQ(game.Value(line), shown) << s + 1 << " s into the next run";
    }
}

// Landing in a swinging glass ends its swing; its floor keeps the rock it
// was turning to (level mode alone sets it straight).
TEST(EndlessRunEnds, ASwingingGlassFloorKeepsItsRockOnALanding) {
    BotRun run(1, 0);
    ASSERT_TRUE(RunUntil(run.game, [] {
        GlassBallInfinity* b = GlassBallInfinity::instance;
        return b && b->inCup && b->TheCup && b->TheCup->GetComponent<MovingCup>();
    }, 60 * 200)) << "no landing in a swinging glass";
    run.Play(false);
    GameObject* floor = GlassBallInfinity::instance->TheCup->Parent();
    ASSERT_NE(floor, nullptr);
    run.game.Seconds(2);
    EXPECT_NEAR(std::abs(floor->transform.localRotation), MovingCup::kRock, 1e-3);
}
