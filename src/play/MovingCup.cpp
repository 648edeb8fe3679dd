/*
 * Slides the cup from side to side in a loop of timed tweens, while its parent's tilt changes sign
 * halfway through each crossing.
 */
#include "play/MovingCup.h"

#include "levels/Tuner.h"
#include "play/PlayerCup.h"
#include "core/GameScene.h"
#include "platform/anim/Tween.h"

using namespace eng;

void MovingCup::Start() { StartRoutine("CupMove", CupMove()); }

Routine MovingCup::CupMove() {
    GameObject* cup = gameObject();
    auto* pc = cup->GetComponent<PlayerCup>();
    float w = pc ? pc->cupWidth : 200;
    auto half = [w] { return (Tuner::screenAspect - w) / 2 / 100; }; // world units
    auto T = [] { return Tuner::MovingCupTime + GameScene::rubberBandingExtraTime; };
    auto rock = [cup](float deg, float t) {
        if (GameObject* p = cup->Parent()) Tween::LocalRotate(p, deg, {.duration = t, .ease = Ease::InSine});
    };
    auto move = [cup](float x, float t) { Tween::LocalMoveX(cup, x, {.duration = t, .ease = Ease::InOutSine}); };

    float x = cup->transform.localPosition.x;
    float span = 2 * half();
    // The first leg takes only the share of a crossing left to the right: from x = 0 that is half
    // of T(), from the right end 0.
    float t0 = span > 0 ? T() * (half() - x) / span : 0;
    if (t0 < 0) t0 = 0;
    if (Stop) co_return;
    rock(kRock, t0);
    move(half(), t0);
    co_await WaitSeconds(t0);
    while (true) {
        for (int dir : {-1, 1}) {
            // Stop is tested at each half crossing; it keeps new tweens from starting, but one
            // already running is not ended here.
            if (Stop) co_return;
            move(dir * half(), T());
            co_await WaitSeconds(T() / 2);
            if (Stop) co_return;
            rock(dir * kRock, T() / 2);
            co_await WaitSeconds(T() / 2);
        }
    }
}
