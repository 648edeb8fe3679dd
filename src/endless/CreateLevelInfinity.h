#pragma once
// The endless run controller on the endless root. When the root
// becomes active it shows the in-level interface, sets GameDb.GameLevel to 0
// and, in its first frame, slides in a fresh copy of the endless template
// (the ball, the generator and the world they scroll). When a run is lost
// for good, RestartLevel shows the game-over screen with the score and the
// best, and then the result button, whose press starts a new run (LevelUp).
//
// The way in and out (docs/endless.md): GameScene::EnterEndless activates the
// root through GameScene.CreateEndlessPoint; a later activation starts a fresh
// run the same way (OnEnable). GameScene::GoMenuOrHome takes the run down
// (EndRun) and deactivates the root on its way to the home screen.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <vector>

class CreateLevelInfinity final : public eng::Behaviour {
public:
    static inline CreateLevelInfinity* instance = nullptr;
    /// The endless template copy in play; absent until the first LevelUp.
    static inline eng::Handle<eng::GameObject> CurrentLevel;
    /// The copy being replaced during LevelUp; destroyed in the same step.
    static inline eng::Handle<eng::GameObject> PrevLevel;
    /// Set by LevelUp; read and cleared by the ball's begin routine.
    static inline bool ifLevelUpStall = false;
    /// The run on screen has been recorded (GameScene::RecordEndlessRun): by
    /// its game over, or by leaving, which ends any game over still to come.
    static inline bool runRecorded = false;
    /// Runs started in this game (LevelUp copies).
    static inline int runs = 0;

    // ---- Scene references -------------------------------------------------
    eng::Handle<eng::GameObject> WhiteImage;
    eng::TemplateRef InfinityLevel{"templates/endless/InfinityLevel"};
    eng::Handle<eng::GameObject> ResultButton;
    eng::Handle<eng::GameObject> GameOverPoint;
    eng::Handle<eng::GameObject> HighPoint;
    eng::Handle<eng::GameObject> GameOverTitle;
    /// Endless floor templates by endless kind code (0 First .. 8 Curtain).
    std::vector<eng::TemplateRef> FloorPrefab;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    eng::Routine LevelUp();
    /// Ends the run on screen: the ball is retagged and the game-over screen shows.
    void RestartLevel();
    eng::Routine WhiteAni();

    /// The result button's action: a new run (LevelUp), ignored while one is starting.
    void NewRun();
    /// Takes the run down for leaving endless mode: the copy goes, the
    /// game-over screen and the endless interface are hidden.
    void EndRun();

private:
    /// The creation step: publish, in-level interface on, GameLevel 0.
    void CreationStep();
    void HideGameOverScreen();
    void TakeDownCopy();
    bool m_started = false;
};
