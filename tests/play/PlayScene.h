#pragma once
// The booted game with its level flow switched on, on the fixed clock: a
// level can be entered and played frame by frame.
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

#include <gtest/gtest.h>

namespace play::test {

/// The game's own level flow on /CreateLevelPoint, switched on as the hub view
/// does when it opens, with the home view out of the way.
inline eng::GameObject* FlowOf(eng::test::GameHarness& game) {
    if (GameMgr* mgr = Singleton<GameMgr>::Existing())
        if (HomeScene* home = mgr->TheHomeScene ? mgr->TheHomeScene->GetComponent<HomeScene>() : nullptr)
            home->SetViewActive(false);
    // The overlay's home panel, which the home tap would close.
    if (eng::GameObject* panel = game.world().Find("/NoBlurCanvus/Home")) panel->SetActive(false);
    // In play, as entering a level leaves it (the bot's screen steps read it).
    if (GameScene::instance) GameScene::instance->SceneStatus = GameScene::StayInScene::Game;
    eng::GameObject* point = game.world().Find("/CreateLevelPoint");
    if (!point) throw std::runtime_error("no /CreateLevelPoint in the game scene");
    point->SetActive(true);
    if (!CreateLevel::instance || CreateLevel::instance->gameObject() != point)
        throw std::runtime_error("the level flow on /CreateLevelPoint is not the published one");
    return point;
}

class PlayScene {
public:
    /// extraArgs: more command-line options for the game (a --size, say).
    explicit PlayScene(uint64_t seed = 7, std::vector<std::string> extraArgs = {}) : game({}, std::move(extraArgs)) {
        eng::Random::Seed(seed);
        // The hub view's statics outlive a test's world.
        GameScene::changing = false;
        GameScene::GameOver = false;
        Tuner::RestoreLevelCupSpeeds();
        flowObject = FlowOf(game);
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
    /// A player's tap in the middle of the screen, on the shoot area: the
    /// press (and the shot) on the next frame, the release on the one after.
    void Shoot() { game.Tap({0, 0}); }
    GlassBall& ball() {
        if (!GlassBall::instance) throw std::runtime_error("no ball in play");
        return *GlassBall::instance;
    }
    eng::GameObject* Cup(size_t i) { return BuildFloors::instance->cupList.at(i).Get(); }
    /// Puts the flying ball 3 units under its launch floor, falling.
    void DropBelowLaunchFloor() {
        auto* rb = ball().gameObject()->GetComponent<eng::Rigidbody2D>();
        eng::Vec3 p = ball().gameObject()->transform.position();
        float slabY = ball().TheCup->GetComponent<PlayerCup>()->Floor->transform.position().y;
        ball().gameObject()->transform.SetPosition({p.x, slabY - 3, p.z});
        rb->SetVelocity({0, -1});
    }
    PlayerCup* CupAt(size_t i) { return Cup(i)->GetComponent<PlayerCup>(); }

    eng::test::GameHarness game;
    eng::GameObject* flowObject = nullptr;
};

} // namespace play::test
