#include "play/CreateLevel.h"

#include "levels/Tuner.h"
#include "play/BuildFloors.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "core/GameScene.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

#include <algorithm>

using namespace eng;

void CreateLevel::Awake() {
    instance = this;
    Physics::Install(*gameObject()->world());
}

void CreateLevel::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool CreateLevel::HasVideo() { return false; }
void CreateLevel::LoadVideo() {}

void CreateLevel::EnterTheLevel(int targetLevel, GameObject*) {
    if (GameScene::changing) return;
    PlayGameDb().GameLevel = std::clamp(targetLevel, 0, Tuner::LevelCount - 1);
    StartRoutine("LevelUp", LevelUp());
}

void CreateLevel::NewCopy() {
    World& w = *gameObject()->world();
    if (GameObject* old = CurrentLevel.Get()) {
        old->SetActive(false);
        w.Destroy(old);
    }
    Tuner::RestoreLevelCupSpeeds();
    GameScene::GameOver = true;
    GameScene::changing = false;
    GameObject* parent = LevelRoot ? LevelRoot.Get() : gameObject();
    CurrentLevel = Handle<GameObject>(SceneLoader::Instantiate(w, ModelLevel, parent));
    tries += 1;
    if (!CurrentLevel) Log::Error("CreateLevel: the level template " + ModelLevel.name + " did not load");
}

Routine CreateLevel::LevelUp() {
    GameScene::oneStageAttempNumber += 1;
    NewCopy();
    // The builder publishes itself in its first frame.
    co_await NextFrame();
    if (BuildFloors* b = BuildFloors::instance) b->StartRoutine(b->BuildFirst());
}

Routine CreateLevel::WhiteAni() {
    // Started on the ball or a cup, which the new copy replaces: the restart
    // itself runs on the flow.
    if (instance) instance->StartRoutine("Restart", instance->Restart());
    co_return;
}

Routine CreateLevel::Restart() {
    co_await WaitSeconds(0.5f);
    NewCopy();
    co_await NextFrame();
    if (BuildFloors* b = BuildFloors::instance) b->StartRoutine(b->BuildFirst());
}

void CreateLevel::createLevel() {
    wins += 1;
    GameDb& db = PlayGameDb();
    if (db.GameLevel < Tuner::LevelCount - 1) {
        db.GameLevel += 1;
        db.UnlockedLevel = std::max(db.UnlockedLevel, db.GameLevel);
    } else {
        db.GameLevel = Tuner::LevelCount - 1;
        db.UnlockedLevel = db.GameLevel;
    }
    StartRoutine("LevelUp", LevelUp());
}

void CreateLevel::noReviveButton() { Log::Info("[CreateLevel] noReviveButton: no revive offer is open"); }

Routine CreateLevel::BackToMenu() {
    if (GameObject* level = CurrentLevel.Get()) {
        for (PlayerCup* cup : level->GetComponentsInChildren<PlayerCup>(true)) cup->Stop = true;
        if (GlassBall::instance) GlassBall::instance->gameObject()->tag = "PassBall";
        GameScene::GameOver = true;
        co_await EndOfFrame();
        if (GameObject* l = CurrentLevel.Get()) gameObject()->world()->Destroy(l);
    }
}

Routine CreateLevel::CreateReviveAni() { co_return; }
Routine CreateLevel::CreateFallReviveAni() { co_return; }
