#pragma once
// The level flow, kept to what level play calls until the flow's own work
// (entry, intro, completion, revive) lands: it makes a fresh copy of the
// level template per try, starts the builder, restarts a lost level and goes
// on to the next level after a win.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <vector>

class CreateLevel final : public eng::Behaviour {
public:
    static inline CreateLevel* instance = nullptr;
    /// Layout y of the cup the ball rested in when its cup fell.
    static inline float heightOfTheCup = 0;
    /// Set by the intro; the ball's begin routine waits longer and drops faster.
    static inline bool ifLevelUpStall = false;
    /// Hooks of neighbouring work, unset until it lands.
    static inline std::function<void(eng::GameObject* bar)> EffectAni;
    static inline std::function<int(eng::GameObject* topCup)> CocktailTypeOf;

    eng::TemplateRef ModelLevel{"templates/Level"};
    /// Nine floor templates by floor kind code.
    std::vector<eng::TemplateRef> FloorPrefab;
    /// Nine top floors of the boss levels by cocktail type.
    std::vector<eng::TemplateRef> CocktailFloorPrefab;
    /// Wind zones: [0] pushes left, [1] right.
    std::vector<eng::TemplateRef> WindZone;
    /// Where the level copies go; this object when unset.
    eng::Handle<eng::GameObject> LevelRoot;
    /// Shoot area used while the hub view has none.
    eng::Handle<eng::GameObject> ShootButton;

    /// The copy in play (absent once destroyed).
    eng::Handle<eng::GameObject> CurrentLevel;
    /// Tries made in this run (restarts and new levels).
    int tries = 0;
    /// Levels won in this run.
    int wins = 0;

    void Awake() override;
    void OnDestroy() override;

    void EnterTheLevel(int targetLevel, eng::GameObject* thisButton = nullptr);
    eng::Routine LevelUp();
    /// The restart after a lost try.
    eng::Routine WhiteAni();
    /// The level is won and its animation is over.
    void createLevel();
    /// Declines the revive offer (none is offered while no rewarded video exists).
    void noReviveButton();
    /// Leaves the level for the map: every cup stops and the copy goes.
    eng::Routine BackToMenu();
    eng::Routine CreateReviveAni();
    eng::Routine CreateFallReviveAni();

    /// Rewarded video: ready, and a request for one (the ad plugin answers once it is in).
    static bool HasVideo();
    static void LoadVideo();

private:
    void NewCopy();
    eng::Routine Restart();
};
