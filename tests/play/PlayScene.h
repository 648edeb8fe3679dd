#pragma once
// The booted game on a saved game, taken past home onto the map as a player
// goes, on the fixed clock: a level is entered by its button on the map and
// played frame by frame.
#include "levels/Tuner.h"
#include "play/BuildFloors.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "core/HomeScene.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventTrigger.h"
#include "support/GameHarness.h"
#include "support/LevelEntry.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace play::test {

class PlayScene {
public:
    /// Every level a player can open, the last one the furthest.
    static constexpr int kEveryLevel = GameDb::LevelCount - 1;

    /// Boots on the saved game of a player who has unlocked up to `unlocked`
    /// (0: a first launch) and goes, as a player does, past home onto the
    /// map. extraArgs: more command-line options for the game (a --size, say).
    explicit PlayScene(uint64_t seed = 7, std::vector<std::string> extraArgs = {}, int unlocked = kEveryLevel)
        : m_seed(seed), game(SavedAt(data, unlocked), std::move(extraArgs)) {
        game.Seconds(1.2f); // home's intro holds the lock
        eng::test::LeaveHome(game);
        if (!CreateLevel::instance) throw std::runtime_error("the map opened without the level flow");
        flowObject = CreateLevel::instance->gameObject();
        eng::Random::Seed(seed);
    }
    ~PlayScene() { eng::Random::ClearScript(); }

    CreateLevel& flow() { return *CreateLevel::instance; }
    /// A press on the 0-based level's button on the map (the random source
    /// seeded just before, so each level is built the same way); the click
    /// lands on the press's last frame.
    void PressLevel(int level) {
        eng::Random::Seed(m_seed);
        eng::test::PressLevel(game, level);
    }
    /// Enters the 0-based level from the map and runs until the ball rests in the start cup.
    void Enter(int level) {
        PressLevel(level);
        RunUntil([] { return GlassBall::instance && GlassBall::instance->inCup; }, 300);
    }
    /// Frames until cond holds (true) or the budget is spent (false).
    bool RunUntil(const std::function<bool()>& cond, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            game.Frames(1);
        }
        return cond();
    }
    /// A player's tap in the middle of the screen, on the shoot area: the
    /// press (and the shot) on the next frame, the release on the one after.
    void Shoot() { game.Tap({0, 0}); }
    /// The back key, seen on the next frame.
    void Back() {
        game.app().ScriptBack();
        game.Frames(1);
    }
    /// The back key while the ball drops into its first glass opens the
    /// options board; the landing comes under the board's 0.5 s slide.
    /// Checks that the landing left the board's lock on and that a second
    /// back key under the slide closes nothing.
    void BackKeyAsTheBallDrops() {
        ASSERT_TRUE(RunUntil([] { return !GameScene::changing && !GameScene::GameOver && GlassBall::instance &&
                                         !GlassBall::instance->inCup; }, 400))
            << "no ball dropping with the lock off";
        Back();
        ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::OptionBoard);
        ASSERT_TRUE(GameScene::changing) << "the board's slide holds the lock";
        int frames = 0;
        ASSERT_TRUE(RunUntil([&] { return ++frames && ball().inCup; }, 60));
        ASSERT_LT(frames, 30) << "the ball lands while the board still slides in";
        EXPECT_TRUE(GameScene::changing) << "the landing leaves the board's lock on";
        Back();
        EXPECT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::OptionBoard) << "no close under the slide";
    }
    /// Loses the try as a player does: waits for the next glass to be far
    /// from the ball, then a tap, until the ball touches a floor (a drop back
    /// into its own glass waits and taps again). Returns on the frame the
    /// touch is seen; false when no miss came within `limit` seconds.
    bool MissAShot(float limit = 30) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (GameScene::GameOver) return true;
            GlassBall* b = GlassBall::instance;
            if (b && b->inCup && b->canPunch && !GameScene::changing && NextGlassFar(*b)) {
                Shoot();
                continue;
            }
            game.Frames(1);
        }
        return GameScene::GameOver;
    }
    GlassBall& ball() {
        if (!GlassBall::instance) throw std::runtime_error("no ball in play");
        return *GlassBall::instance;
    }
    eng::GameObject* Cup(size_t i) { return BuildFloors::instance->cupList.at(i).Get(); }
    PlayerCup* CupAt(size_t i) { return Cup(i)->GetComponent<PlayerCup>(); }

    eng::test::TempDir data;

private:
    uint64_t m_seed;

public:
    eng::test::GameHarness game;
    eng::GameObject* flowObject = nullptr;

private:
    /// The saved game placed before the boot, with the statics a fresh process starts with.
    static std::filesystem::path SavedAt(const eng::test::TempDir& dir, int unlocked) {
        GameScene::changing = false;
        GameScene::GameOver = true;
        GlassBall::shotHoldsLock = false;
        Tuner::RestoreLevelCupSpeeds();
        if (unlocked > 0) eng::test::PlaceSavedGame(dir.Path(), eng::test::PlayedUpTo(unlocked));
        return dir.Path();
    }
    /// The glass above the ball's is more than two glass widths off to the side: a straight shot misses.
    static bool NextGlassFar(const GlassBall& b) {
        if (!b.TheCup) return false;
        auto* fd = b.TheCup->GetComponentInParent<FloorData>();
        eng::GameObject* next = fd ? fd->nextCup.Get() : nullptr;
        if (!next) return false;
        return std::fabs(next->transform.position().x - b.TheCup->transform.position().x) > 3.f;
    }
};

} // namespace play::test
