/*
 * Runs the endless mode as a series of level copies, one per run. LevelUp retires the current
 * copy, instantiates a new one that slides in, and destroys the old one; RestartLevel leads to the
 * game-over screen, and NewRun starts the next LevelUp from there. EndRun stops whatever is in
 * progress and clears both copies, so a later activation begins afresh. CurrentLevel and PrevLevel
 * carry the hand-over between these steps.
 */
#include "endless/CreateLevelInfinity.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "endless/GlassBallInfinity.h"
#include "levels/Tuner.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"

using namespace eng;

namespace {
void Show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}
void TextAlpha(const Handle<GameObject>& h, float a) {
    if (GameObject* o = h.Get())
        if (auto* t = o->GetComponent<Text>()) t->color.a = a;
}
} // namespace

// Shared by Awake and later activations; it registers the instance and shows the play controls
// that EndRun hides.
void CreateLevelInfinity::CreationStep() {
    instance = this;
    if (GameScene* view = GameScene::instance) {
        Show(view->UIObjects, true);
        Show(view->ShootButton, true);
    }
    PlayGameDb().GameLevel = 0;
}

void CreateLevelInfinity::Awake() {
    CurrentLevel.Reset();
    PrevLevel.Reset();
    ifLevelUpStall = false;
    runRecorded = false;
    runs = 0;
    CreationStep();
}

void CreateLevelInfinity::OnEnable() {
    // The first activation runs the creation step (Awake) and LevelUp in the
    // first frame (Start); every later one is a fresh entry and does both now.
    if (!m_started) return;
    CreationStep();
    StartRoutine("LevelUp", LevelUp());
}

void CreateLevelInfinity::Start() {
    // The first OnEnable comes before Start and so finds this false; from here on, each activation
    // starts a run itself.
    m_started = true;
    StartRoutine("LevelUp", LevelUp());
}

void CreateLevelInfinity::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Fades are killed before the alpha is set to 0, since a running one would raise it again.
void CreateLevelInfinity::HideGameOverScreen() {
    if (GameObject* w = WhiteImage.Get()) {
        Tween::Kill(w);
        Look::SetAlpha(w, 0);
        w->SetActive(false);
    }
    for (const auto* h : {&GameOverPoint, &HighPoint, &GameOverTitle}) {
        if (GameObject* o = h->Get()) Tween::Kill(o);
        TextAlpha(*h, 0);
    }
    Show(ResultButton, false);
}

// Makes the current copy inert without destroying it: the ball is retagged, the cups stop and the
// copy's tweens end. PrevLevel then holds it for the caller to destroy, while CurrentLevel still
// points at it until the caller replaces or resets it.
void CreateLevelInfinity::TakeDownCopy() {
    GameObject* old = CurrentLevel.Get();
    if (!old) return;
    if (GlassBallInfinity* ball = GlassBallInfinity::instance) {
        ball->gameObject()->tag = "PassBall";
        Show(ball->Hand, false);
    }
    for (PlayerCup* cup : old->GetComponentsInChildren<PlayerCup>(true)) cup->Stop = true;
    // Only the old run's tweens: a tween of the game whose completion clears
    // the input lock (an overlay, a transition) must still end.
    old->Visit([](GameObject* o) { Tween::Kill(o); });
    PrevLevel = CurrentLevel;
}

// Only a run without a current copy waits a frame; otherwise the swap completes in one go. The old
// copy is destroyed after the new one exists, so for a moment both are present.
Routine CreateLevelInfinity::LevelUp() {
    GameScene::oneStageAnyliticsAttempNumber = 0;
    GameScene::oneStageAttempNumber += 1;
    if (GameScene* view = GameScene::instance)
        Look::SetText(view->TopTryText.Get(), "Try : " + std::to_string(GameScene::oneStageAnyliticsAttempNumber));
    GameScene::rubberBandingExtraTime = 0;
    ifLevelUpStall = true;
    runRecorded = false;
    HideGameOverScreen();
    if (!CurrentLevel) {
        co_await EndOfFrame();
    } else {
        TakeDownCopy();
    }

    GameObject* copy = SceneLoader::Instantiate(*gameObject()->world(), InfinityLevel, gameObject());
    if (!copy) Log::Error("[CreateLevelInfinity] the endless template " + InfinityLevel.name + " did not load");
    // After a failed load this handle is empty, and the next LevelUp takes the path without an old
    // copy.
    CurrentLevel = Handle<GameObject>(copy);
    runs += 1;
    if (copy) {
        // Starts one screen width to the right, in world units, and slides to the centre.
        copy->transform.localPosition = {Tuner::screenAspect / 100, 0, 0};
        Tween::LocalMoveX(copy, 0, {.duration = 0.3f, .ease = Ease::InOutSine});
    }
    if (GameObject* old = PrevLevel.Get()) gameObject()->world()->Destroy(old);
    PrevLevel.Reset();
}

// Starts the game-over display, not a new level; that waits for NewRun. The ball is retagged at
// once, ahead of the delay in WhiteAni.
void CreateLevelInfinity::RestartLevel() {
    if (GlassBallInfinity* ball = GlassBallInfinity::instance) ball->gameObject()->tag = "PassBall";
    StartRoutine("WhiteAni", WhiteAni());
}

// After 0.2 seconds the score and best are written and everything fades in for 0.3 seconds. The
// result button appears only at 0.5 seconds, when the fade is done.
Routine CreateLevelInfinity::WhiteAni() {
    co_await WaitSeconds(0.2f);
    Look::SetText(GameOverPoint.Get(), "<size= 420>" + std::to_string(GlassBallInfinity::gamePoint) + "</size>");
    Look::SetText(HighPoint.Get(), "BEST: " + std::to_string(PlayGameDb().endlessHighestScore));
    const TweenDef fade{.duration = 0.3f, .ease = Ease::InOutSine};
    if (GameObject* w = WhiteImage.Get()) {
        w->SetActive(true);
        Look::Fade(w, 0.97f, fade);
    }
    for (const auto* h : {&GameOverPoint, &HighPoint, &GameOverTitle}) Look::Fade(h->Get(), 1, fade);
    co_await WaitSeconds(0.3f);
    Show(ResultButton, true);
}

void CreateLevelInfinity::NewRun() {
    // Ignores the request during a scene change or while a LevelUp is still waiting, so one run is
    // not started twice.
    if (GameScene::changing || IsRoutineRunning("LevelUp")) return;
    StartRoutine("LevelUp", LevelUp());
}

void CreateLevelInfinity::EndRun() {
    // Routines stop first: a waiting LevelUp could still create a copy after the cleanup, and
    // WhiteAni could bring the game-over screen back.
    StopRoutine("LevelUp");
    StopRoutine("WhiteAni");
    TakeDownCopy();
    if (GameObject* old = PrevLevel.Get()) gameObject()->world()->Destroy(old);
    PrevLevel.Reset();
    CurrentLevel.Reset();
    HideGameOverScreen();
    if (GameScene* view = GameScene::instance) {
        // These belong to the GameScene view, not to the level copy, so destroying the copy does
        // not clear them.
        for (const auto* h : {&view->HeartGroup, &view->ExtraLifeCircle, &view->ExtraLifeCircleRainbow,
                              &view->ExtraLifeHeart, &view->ExtraLifeEmptyHeart, &view->NewHighText})
            if (GameObject* o = h->Get()) {
                Tween::Kill(o);
                o->SetActive(false);
            }
        if (GameObject* light = view->NewHighLight.Get()) Tween::Kill(light);
        Show(view->TopTryText, true);
        Show(view->ShootButton, false);
        Show(view->UIObjects, false);
    }
}
