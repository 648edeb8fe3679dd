// Losing an endless try: a floor touch without an extra life
// ends the run. The run is recorded, a new best is stored, and the run
// flow's restart shows the game-over screen.
#include "endless/GlassBallInfinity.h"

#include "core/GameScene.h"
#include "endless/CreateLevelInfinity.h"
#include "play/Floor.h"
#include "play/PlayAudio.h"
#include "play/PlayDb.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Rigidbody2D.h"

using namespace eng;

void GlassBallInfinity::FloorTouch(Floor* slab) {
    if (once) return;
    StopRoutine("stuckBallExit");
    losses += 1;
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    if (rb) rb->SetVelocity(rb->velocity() * 0.8f);
    GameScene::GameOver = true;
    if (slab) slab->CreateRedBar(gameObject());
    PlayAudio::Sfx(&Audios::TouchFloor);
    once = 1;
    StartRoutine("GameOverAni2", GameOverAni2());
}

void GlassBallInfinity::CountBossDeath() {}

Routine GlassBallInfinity::revive() { co_return; }
Routine GlassBallInfinity::fallRevive() { co_return; }

Routine GlassBallInfinity::GameOverAni2() {
    co_await NextFrame();
    co_await NextFrame();
    GameDb& db = PlayGameDb();
    const bool newHigh = gamePoint > db.endlessHighestScore;
    if (newHigh) db.endlessHighestScore = gamePoint;
    if (GameScene* view = GameScene::instance) view->saveEndlessData(newHigh, howManyCombo, rocketCount, balloonCount);
    co_await NextFrame();
    if (CreateLevelInfinity* flow = CreateLevelInfinity::instance) flow->RestartLevel();
}
