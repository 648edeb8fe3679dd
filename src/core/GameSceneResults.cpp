// The hub view's results writers: one per-level record update and one retry
// record per level try, one endless record per run, the unlock step and the
// new-best banner. Each result is written to storage at once, so a killed
// process does not lose a won level: a level try once, by saveRetryData, the
// last of the two writers every end of a try calls (saveWinData or
// saveLoseData, then saveRetryData); an endless run and an unlock once each.
#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/TzAnalytics.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "core/GameScene.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "levels/FloorKind.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayerCup.h"

#include <algorithm>

namespace {
void AskUpload() {
    if (TzAnalytics* a = TechMgr::Analytics()) a->PostDataToServerIfOk();
}

PlayerCup* CupOf(const eng::Handle<eng::GameObject>& cup) {
    eng::GameObject* g = cup.Get();
    return g ? g->GetComponent<PlayerCup>() : nullptr;
}

void SetText(const eng::Handle<eng::GameObject>& h, const std::string& text) {
    if (eng::GameObject* g = h.Get())
        if (auto* t = g->GetComponent<eng::Text>()) t->text = text;
}
} // namespace

GameDb* GameScene::SavedGame() {
    TzDatastore* store = TechMgr::Datastore();
    return store ? &store->GameDb() : nullptr;
}

// After "Reset all Data" the per-level list is empty until the next launch;
// a result then grows it back to all levels instead of indexing past its end.
GameDb::gameData* GameScene::LevelRecord(GameDb& db) {
    if (db.GameLevel < 0 || db.GameLevel >= GameDb::LevelCount) {
        eng::Log::Warning("[GameScene] no level record for GameLevel " + std::to_string(db.GameLevel));
        return nullptr;
    }
    if (db.levelList.size() < static_cast<size_t>(GameDb::LevelCount)) {
        eng::Log::Warning("[GameScene] per-level list held " + std::to_string(db.levelList.size()) +
                          " records; rebuilt to " + std::to_string(GameDb::LevelCount));
        for (int i = static_cast<int>(db.levelList.size()); i < GameDb::LevelCount; ++i) {
            GameDb::gameData d;
            d.levelNumber = i;
            db.levelList.push_back(d);
        }
    }
    return &db.levelList[static_cast<size_t>(db.GameLevel)];
}

float GameScene::TryTime() { return static_cast<float>(eng::Time::time()) - GlassBall::startTime; }

void GameScene::Persist() { TechMgr::SaveAllNow(); }

void GameScene::saveWinData() {
    GameDb* db = SavedGame();
    if (!db) return;
    if (GameDb::gameData* rec = LevelRecord(*db)) {
        if (rec->passedCount <= 0) {
            rec->finalBandLevelFirstPass = static_cast<float>(oneStageAnyliticsAttempNumber);
            rec->retryFirstPass += 1;
            rec->timeSpentFirstPass += TryTime();
        } else {
            rec->retrySubsequentPass += 1;
        }
        rec->passedCount += 1;
    }
    AskUpload();
    // Stored with the retry record that follows (saveRetryData).
}

void GameScene::saveLoseData() {
    GameDb* db = SavedGame();
    if (!db) return;
    if (GameDb::gameData* rec = LevelRecord(*db)) {
        if (rec->passedCount <= 0) {
            rec->retryFirstPass += 1;
            rec->timeSpentFirstPass += TryTime();
        } else {
            rec->retrySubsequentPass += 1;
        }
    }
    AskUpload();
    // Stored with the retry record that follows (saveRetryData).
}

// The floor named is the one whose cup the ball was shot from: the level's
// floor count minus one minus the floors left (nowCupNumber). On a win that
// is the floor below the top; on a loss the cup above it is named too.
void GameScene::saveRetryData(bool ifWin) {
    GameDb* db = SavedGame();
    if (!db) return;
    db->totalRetryTimeWholeGame += 1;
    GameDb::retrySession r;
    r.retryNumber = db->totalRetryTimeWholeGame;
    r.levelNumber = db->GameLevel;
    r.isFail = !ifWin;
    if (db->GameLevel >= 0 && static_cast<size_t>(db->GameLevel) < Tuner::LevelList.size()) {
        const auto& floors = Tuner::LevelList[static_cast<size_t>(db->GameLevel)].FloorList;
        int count = static_cast<int>(floors.size());
        int from = count - 1 - GlassBall::nowCupNumber;
        if (from < 0 || from >= count) from = 0;
        r.reachFloorNumber = ifWin ? count - 1 : from;
        if (from < count) r.reachCupBottom = std::string(FloorKind::LevelName(floors[static_cast<size_t>(from)].FloorType));
        if (!ifWin && from + 1 < count)
            r.reachCupTop = std::string(FloorKind::LevelName(floors[static_cast<size_t>(from + 1)].FloorType));
    }
    if (ifWin) r.reachCupTop = "WIN";
    if (GlassBall* ball = GlassBall::instance)
        if (PlayerCup* cup = CupOf(ball->TheCup)) {
            r.ifDark = cup->ifDark;
            r.ifWind = cup->ifWind;
            r.ifEdge = cup->ifEdge;
        }
    r.speed = rubberBandingExtraTime;
    r.cupSize = rubberBandingExtraSize;
    db->AddRetrySession(std::move(r));
    // The try's one write: the level record changed just before, and this record.
    Persist();
}

void GameScene::saveEndlessData(bool ifNewHigh, int combo, int rocket, int balloon) {
    GameDb* db = SavedGame();
    if (!db) return;
    GameDb::endlessRetrySession e;
    e.score = GlassBallInfinity::gamePoint;
    e.newHigh = ifNewHigh;
    PlayerCup* cup = nullptr;
    eng::GameObject* cupObject = nullptr;
    bool landed = false;
    if (GlassBallInfinity* ball = GlassBallInfinity::instance) {
        cupObject = ball->TheCup.Get();
        cup = CupOf(ball->TheCup);
        landed = ball->landed;
    }
    // A run left before its first landing has no cup kinds yet; one left
    // mid-ride has them though its cup may have scrolled away. The flags
    // need the cup itself.
    if (landed) {
        e.reachCupTop = std::string(FloorKind::EndlessName(GlassBallInfinity::nextCupType));
        e.reachCupBottom = std::string(FloorKind::EndlessName(GlassBallInfinity::nowCupType));
    }
    if (cup) {
        e.ifDark = cup->ifDark;
        e.ifWind = cup->ifWind;
        e.ifEdge = cup->ifEdge;
    }
    e.comboCount = combo;
    e.rocketCount = rocket;
    e.balloonCount = balloon;
    e.giftRate = db->endlessGiftRate;
    db->AddEndlessRun(std::move(e));

    auto countDeath = [db](int bossType) {
        if (bossType >= 0 && static_cast<size_t>(bossType) < db->dieInBossCount.size())
            db->dieInBossCount[static_cast<size_t>(bossType)] += 1;
        else eng::Log::Warning("[GameScene] boss type " + std::to_string(bossType) + " outside dieInBossCount");
    };
    if (cup && cup->inBoss) {
        countDeath(cup->bossType);
    } else if (cupObject) {
        FloorData* floor = cupObject->GetComponentInParent<FloorData>();
        if (PlayerCup* above = floor ? CupOf(floor->nextCup) : nullptr; above && above->inBoss)
            countDeath(above->bossType);
    }
    AskUpload();
    Persist();
}

bool GameScene::RecordEndlessRun(bool* newHigh) {
    if (newHigh) *newHigh = false;
    if (CreateLevelInfinity::runRecorded) return false;
    CreateLevelInfinity::runRecorded = true;
    bool high = false;
    if (GameDb* db = SavedGame(); db && GlassBallInfinity::gamePoint > db->endlessHighestScore) {
        db->endlessHighestScore = GlassBallInfinity::gamePoint;
        high = true;
    }
    const GlassBallInfinity* ball = GlassBallInfinity::instance;
    if (instance)
        instance->saveEndlessData(high, ball ? ball->howManyCombo : 0, ball ? ball->rocketCount : 0,
                                  ball ? ball->balloonCount : 0);
    if (newHigh) *newHigh = high;
    return true;
}

void GameScene::UnlockLevel() {
    GameDb* db = SavedGame();
    if (!db) return;
    if (db->UnlockedLevel < db->GameLevel) {
        db->UnlockedLevel = db->GameLevel;
        Persist();
    }
}

void GameScene::RefreshBestLine() {
    // The stored best changes only when the run ends, so while the run is
    // above it the run's own score is the best there is.
    GameDb* db = SavedGame();
    const int stored = db ? db->endlessHighestScore : 0;
    SetText(NewHighText, "Best: " + std::to_string(std::max(stored, GlassBallInfinity::gamePoint)));
}

eng::Routine GameScene::ShowNewHigh() {
    GameScene* view = instance;
    if (!view) co_return;
    eng::GameObject* text = view->NewHighText.Get();
    eng::GameObject* light = view->NewHighLight.Get();
    if (text) eng::Tween::Scale(text, eng::Vec3{0, 1, 1}, {.duration = 0.1f, .ease = eng::Ease::InOutSine});
    co_await eng::WaitSeconds(0.1f);

    SetText(view->NewHighText, "New Best");
    if ((text = view->NewHighText.Get()))
        eng::Tween::Scale(text, eng::Vec3{1, 1, 1}, {.duration = 0.8f, .ease = eng::Ease::OutElastic});
    if ((light = view->NewHighLight.Get())) {
        eng::Tween::ScaleX(light, 3, {.duration = 0.5f, .ease = eng::Ease::OutCirc});
        if (auto* g = light->GetComponent<eng::Graphic>()) {
            g->color.a = 1;
            eng::Tween::Fade(g, 0, {.duration = 0.6f, .ease = eng::Ease::InOutSine});
        }
    }
    co_await eng::WaitSeconds(7);

    if ((text = view->NewHighText.Get()))
        eng::Tween::Scale(text, eng::Vec3{0, 1, 1}, {.duration = 0.1f, .ease = eng::Ease::InOutSine});
    co_await eng::WaitSeconds(0.1f);

    view->RefreshBestLine();
    if ((text = view->NewHighText.Get()))
        eng::Tween::Scale(text, eng::Vec3{1, 1, 1}, {.duration = 0.8f, .ease = eng::Ease::OutElastic});
}
