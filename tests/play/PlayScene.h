#pragma once
// The booted game with the level flow in it, the home screen out of the way,
// on the fixed clock: a level can be entered and played frame by frame.
#include "levels/Tuner.h"
#include "play/BuildFloors.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "play/ShellStandIn.h"
#include "platform/Random.h"
#include "platform/scene/SceneLoader.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace play::test {

class PlayScene {
public:
    explicit PlayScene(uint64_t seed = 7) {
        eng::Random::Seed(seed);
        // The hub view's statics outlive a test's world.
        GameScene::changing = false;
        GameScene::GameOver = false;
        Tuner::RestoreLevelCupSpeeds();
        for (const char* home : {"/Bar", "/Canvas"})
            if (eng::GameObject* o = game.world().Find(home)) o->SetActive(false);
        flowObject = eng::SceneLoader::Instantiate(game.world(), eng::TemplateRef{"templates/LevelFlow"});
        if (!flowObject || !CreateLevel::instance) throw std::runtime_error("level flow template did not load");
    }
    ~PlayScene() { eng::Random::ClearScript(); }

    CreateLevel& flow() { return *CreateLevel::instance; }
    /// Enters the 0-based level and runs until the ball rests in the start cup.
    void Enter(int level) {
        PlayGameDb().GameLevel = level;
        flow().EnterTheLevel(level);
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
    GlassBall& ball() {
        if (!GlassBall::instance) throw std::runtime_error("no ball in play");
        return *GlassBall::instance;
    }
    eng::GameObject* Cup(size_t i) { return BuildFloors::instance->cupList.at(i).Get(); }
    PlayerCup* CupAt(size_t i) { return Cup(i)->GetComponent<PlayerCup>(); }

    eng::test::GameHarness game;
    eng::GameObject* flowObject = nullptr;
};

} // namespace play::test
