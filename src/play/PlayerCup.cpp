/*
 * Runs a cup's life in level and endless play: it sweeps between two turning points, leans with
 * its direction and, when fallable, loses the shelf halves and finally drops. CupMove is the main
 * routine and calls EdgeCheck at the turning points; either one hands over to CupFall, which ends
 * the run or opens a revive if the ball is still aboard. The routines reach the ball through its
 * static instance and the rest of play through GameScene's static flags.
 */
#include "play/PlayerCup.h"
#include "core/Look.h"

#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/Floor.h"
#include "play/GlassBall.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "play/PlayDb.h"
#include "play/PlayLook.h"
#include "core/GameScene.h"
#include "play/PlayAudio.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/World.h"

using namespace eng;

void PlayerCup::Awake() { restLocalY = transform().localPosition.y; }

void PlayerCup::Start() {
    This = Handle<GameObject>(gameObject());
    // Half the free width in world units, 100 to one: with a screenAspect of 1080 and a cupWidth
    // of 280 it is 4, so the cup sweeps from -4 to 4. HalfSpan gives the same distance unscaled,
    // 400.
    cupMoveTargetX = (Tuner::screenAspect - cupWidth) / 200;
    if (!ifFirst) StartRoutine("CupMove", CupMove());
}

void PlayerCup::stopCup() { StopRoutine("CupMove"); }

void PlayerCup::startCup() {
    // Stopping first keeps two sweeps from driving one cup. The new one clears Stop and heads for
    // the toRight side from wherever the cup stands.
    StopRoutine("CupMove");
    StartRoutine("CupMove", CupMove());
}

float PlayerCup::LegTime() const {
    return (ifFast ? Tuner::PlayerCupFastTime : Tuner::PlayerCupTime) + GameScene::rubberBandingExtraTime;
}

float PlayerCup::HalfSpan() const { return (Tuner::screenAspect - cupWidth) / 2; }

// The flag changes halfway through the 0.1 s turn; until then the cup still counts as leaning to
// the old side.
Routine PlayerCup::Lean(float degrees, bool tiltLeft) {
    Tween::LocalRotate(gameObject(), degrees, {.duration = 0.1f});
    co_await WaitSeconds(0.05f);
    ifTiltLeft = tiltLeft;
}

Routine PlayerCup::CupMove() {
    GameObject* self = gameObject();
    // The leg waits take the leg times current when the sweep begins.
    const float fastLeg = Tuner::PlayerCupFastTime + GameScene::rubberBandingExtraTime;
    const float leg = Tuner::PlayerCupTime + GameScene::rubberBandingExtraTime;
    const float legWait = ifFast ? fastLeg : leg;

    Stop = false;
    if (ifTilt) {
        Tween::LocalRotate(self, toRight ? -Tuner::tileAngle : Tuner::tileAngle, {.duration = 0.1f});
        ifTiltLeft = !toRight;
    }
    if (ifBlock && BlockItem) Tween::ScaleX(BlockItem.Get(), 1, {.duration = 0.5f, .ease = Ease::InOutSine});
    if (Floor)
        if (auto* box = Floor->GetComponent<BoxCollider2D>()) box->SetTrigger(false);
    co_await EndOfFrame();

    auto firstLegTime = [this, self] {
        // The first leg may start anywhere, so its time is the share of the span still ahead. With
        // a screenAspect of 1080 and a cupWidth of 280, a right-going cup at x 0 gets (0 + 400) /
        // 800, half a leg time, and at -4 a whole one. The screen must be wider than the cup.
        float A = Tuner::screenAspect, w = cupWidth;
        float x = self->transform.localPosition.x * 100;
        return ((toRight ? -x : x) + (A - w) / 2) / (A - w) * LegTime();
    };
    const float s = toRight ? 1.f : -1.f;
    float t1 = firstLegTime();
    Tween::MoveX(self, s * cupMoveTargetX, {.duration = t1, .ease = Ease::InOutSine});
    co_await WaitSeconds(firstLegTime());
    co_await EdgeCheck(toRight, true);
    if (ifTilt) co_await Lean(s * Tuner::tileAngle, toRight);

    while (true) {
        // Stop is polled between legs and does not cut a running wait short.
        if (Stop) co_return;
        Tween::MoveX(self, -s * cupMoveTargetX, {.duration = LegTime(), .ease = Ease::InOutSine});
        // In the first round this repeats the lean just taken; in later rounds it turns the cup
        // back from the opposite lean.
        if (ifTilt) co_await Lean(s * Tuner::tileAngle, toRight);
        co_await WaitSeconds(legWait);
        co_await EdgeCheck(!toRight, true);
        // By now the cup has been to both turning points, and a shot from it no longer carries the
        // combo on.
        keepCombo = false;
        if (Stop) co_return;
        Tween::MoveX(self, s * cupMoveTargetX, {.duration = LegTime(), .ease = Ease::InOutSine});
        if (ifTilt) co_await Lean(-s * Tuner::tileAngle, !toRight);
        co_await WaitSeconds(legWait);
        // The first edge's side is gone by now: knocked off at the first arrival.
        if (fallable && !GameScene::GameOver) co_await CupFall(toRight);
    }
}

// The first arrival at a side knocks that shelf half off, a later one drops the cup. Starting with
// both halves in place, a right-going cup loses the right half, then the left, and falls on its
// second arrival at the right.
Routine PlayerCup::EdgeCheck(bool rightEdge, bool withSideCheck) {
    if (!fallable) co_return;
    bool& fallen = rightEdge ? ifRightFalled : ifLeftFalled;
    if (withSideCheck && !fallen) {
        fallen = true;
        if (Floor)
            if (auto* slab = Floor->GetComponent<::Floor>())
                StartRoutine(rightEdge ? slab->rightFloorFall() : slab->leftFloorFall());
        co_return;
    }
    if (!GameScene::GameOver) co_await CupFall(rightEdge);
}

void PlayerCup::FadeFloorNumber() {
    // The number stands beside the glass, upright: tipped with it, it would
    // swing above the shelf. It fades as the glass goes.
    if (GameObject* number = LevelText.Get()) {
        Tween::Kill(number);
        Look::Fade(number, 0, {.duration = 0.2f, .ease = Ease::Linear});
    }
}

void PlayerCup::ShowFloorNumber() {
    if (GameObject* number = LevelText.Get()) {
        // A fade still running would pull the alpha down again after it is set.
        Tween::Kill(number);
        Look::SetAlpha(number, 1);
    }
}

Routine PlayerCup::CupFall(bool rightEdge) {
    GameObject* self = gameObject();
    GlassBall* ball = GlassBall::instance;
    if (!GameScene::isInLevelMode) {
        // Only the cup that carries the resting endless ball falls.
        GlassBallInfinity* eb = GlassBallInfinity::instance;
        if (!eb || !eb->inCup || eb->TheCup.Get() != self) co_return;
        falling = true;
        eb->canPunch = false;
        FadeFloorNumber();
        Tween::Kill(self);
        Tween::LocalMoveY(self, -10.f, {.duration = 0.7f, .ease = Ease::InSine, .relative = true});
        Tween::LocalRotate(self, rightEdge ? -90.f : 90.f, {.duration = 0.7f, .ease = Ease::OutSine});
        co_await WaitSeconds(0.2f);
        // The ball may have gone or changed cups during the wait, so the instance is fetched anew
        // and the conditions are tested again.
        eb = GlassBallInfinity::instance;
        // Left in the meantime: the run is recorded and over.
        if (!eb || !eb->inCup || eb->TheCup.Get() != self || eb->once || eb->reviving ||
            CreateLevelInfinity::runRecorded)
            co_return;
        if (GlassBallInfinity::extraLife < 1) {
            Stop = true;
            GameOverAniEndless();
            GameScene::GameOver = true;
        } else {
            // A fall with a life left counts its loss here; without one GameOverAniEndless does,
            // so the two branches do not both add it.
            eb->losses += 1;
            PlayAudio::Sfx(&Audios::TouchFloor);
            eb->StartRoutine("fallRevive", eb->fallRevive());
        }
        co_return;
    }
    falling = true;
    FadeFloorNumber();
    // The ball may still be shot in the fall's first 0.2 s: a shot taken then
    // saves the try, as the check below finds the ball gone from the cup.
    Tween::Kill(self);
    Tween::LocalMoveY(self, -10.f, {.duration = 0.7f, .ease = Ease::InSine, .relative = true});
    Tween::LocalRotate(self, rightEdge ? -90.f : 90.f, {.duration = 0.7f, .ease = Ease::OutSine});
    Stop = true;
    // Stored in hundredths of a unit: a local y of 3.2 gives 320. It is read before the wait,
    // while the fall has barely begun.
    if (ball && ball->TheCup) CreateLevel::heightOfTheCup = ball->TheCup->transform.localPosition.y * 100;
    co_await WaitSeconds(0.2f);

    ball = GlassBall::instance;
    if (!ball || !ball->inCup || ball->TheCup.Get() != self) co_return;
    const auto& level = PlayLevel();
    // The revive needs fewer than half of the floors left: of 20 floors, 9 left qualify and 10 do
    // not. Clearing canRevive below keeps a second fall from offering it again while the flag
    // stays down.
    if (GlassBall::nowCupNumber < static_cast<double>(level.FloorList.size()) * 0.5 && PlayGameDb().GameLevel >= 5 &&
        ball->canRevive && CreateLevel::HasVideo()) {
        ball->canRevive = false;
        PlayAudio::Sfx(&Audios::Fail);
        GameScene::GameOver = true;
        GameScene::changing = false;
        if (CreateLevel::instance) StartRoutine(CreateLevel::instance->CreateFallReviveAni());
    } else {
        CreateLevel::LoadVideo();
        GameOverAniLevel();
        GameScene::GameOver = true;
    }
}

void PlayerCup::GameOverAniLevel() {
    eng::Device::Vibrate();
    if (GlassBall* ball = GlassBall::instance) {
        ball->canPunch = false;
        ball->inCup = false;
    }
    if (GameScene* view = GameScene::instance) {
        // Both saves run before the counters rise, so they still see the number of the lost try;
        // the line written afterwards shows the next one, "Try : 4" after losing the third.
        view->saveLoseData();
        view->saveRetryData(false);
    }
    GameScene::oneStageAttempNumber += 1;
    GameScene::oneStageAnyliticsAttempNumber += 1;
    PlayLook::ShowTryLine();
    if (CreateLevel::instance) StartRoutine(CreateLevel::instance->WhiteAni());
}

void PlayerCup::GameOverAniEndless() {
    // The cup carrying the endless ball fell with no life left: the run ends
    // without greying and without a gift-rate change.
    eng::Device::Vibrate();
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    if (ball) {
        // `once` lets a run end a single time: a second call leaves before it can add another loss
        // or record again.
        if (ball->once) return;
        ball->once = 1;
        ball->losses += 1;
        ball->canPunch = false;
    }
    if (!GameScene::RecordEndlessRun()) return;
    if (CreateLevelInfinity::instance) CreateLevelInfinity::instance->RestartLevel();
}

Routine PlayerCup::RainbowAni() {
    co_await EndOfFrame();
    // No code starts it; it stays a plain sweep of the two stripes.
    for (auto& s : ComboObj) if (s) Tween::Value(s.Get(), 0, 1, [](float) {}, {.duration = 0.3f});
    while (true) {
        if (!ComboObj[0] || !ComboObj[1]) co_return;
        Tween::LocalMoveX(ComboObj[0].Get(), -7.6f, {.duration = colorFlowTime});
        Tween::LocalMoveX(ComboObj[1].Get(), 0, {.duration = colorFlowTime});
        co_await WaitSeconds(colorFlowTime);
        if (!ComboObj[0] || !ComboObj[1]) co_return;
        ComboObj[0]->transform.localPosition.x = 7.6f;
        Tween::LocalMoveX(ComboObj[0].Get(), 0, {.duration = colorFlowTime});
        Tween::LocalMoveX(ComboObj[1].Get(), -7.6f, {.duration = colorFlowTime});
        co_await WaitSeconds(colorFlowTime);
        if (ComboObj[1]) ComboObj[1]->transform.localPosition.x = 7.6f;
    }
}
