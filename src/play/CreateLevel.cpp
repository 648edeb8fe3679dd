/*
 * Runs the turnover of levels: a win enters through createLevel, which leads on to the next level
 * or back to the map, and a lost try enters through WhiteAni, which swaps in a fresh copy. The
 * sequences are routines that fade a full-screen panel in before they replace or remove a level,
 * so the change happens behind it. CurrentLevel and PrevLevel hand the copies over: the outgoing
 * one is noted in PrevLevel, stays alive through the waits and is destroyed last.
 * GameScene::changing is the lock the map returns hold while they run.
 */
#include "play/CreateLevel.h"
#include "core/Look.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "levels/levelData.h"
#include "play/BuildFloors.h"
#include "play/GlassBall.h"
#include "play/PlayAudio.h"
#include "play/PlayDb.h"
#include "play/PlayLook.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTween.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "ui/LevelMenu.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"

#include <algorithm>

using namespace eng;

namespace {
const RemoteConfig& Remote() {
    // Static, so the returned reference stays valid after the call. The choice is made again on
    // each call, so a configuration that arrives late is picked up by the next reader.
    static const RemoteConfig defaults;
    TzRemote* r = TechMgr::Remote();
    return r && r->HasConfig() ? r->Config() : defaults;
}
GameObject* Obj(const Handle<GameObject>& h) { return h.Get(); }
void Show(const Handle<GameObject>& h, bool on) {
    if (GameObject* o = h.Get()) o->SetActive(on);
}
GameScene* View() { return GameScene::instance; }
} // namespace

const char* CreateLevel::ReviveStateName(ReviveState s) {
    switch (s) {
    case ReviveState::None: return "None";
    case ReviveState::LeadIn: return "LeadIn";
    case ReviveState::Popping: return "Popping";
    case ReviveState::Counting: return "Counting";
    case ReviveState::AwaitingReward: return "AwaitingReward";
    case ReviveState::Reviving: return "Reviving";
    case ReviveState::Declining: return "Declining";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // newly added state has no name here.
    return "";
}

const char* CreateLevel::WinOutcomeName(WinOutcome o) {
    switch (o) {
    case WinOutcome::None: return "None";
    case WinOutcome::NextLevel: return "NextLevel";
    case WinOutcome::Map: return "Map";
    case WinOutcome::MapWithPostCheck: return "MapWithPostCheck";
    case WinOutcome::MapWithBartender: return "MapWithBartender";
    case WinOutcome::MapPass: return "MapPass";
    case WinOutcome::LastLevel: return "LastLevel";
    }
    return "";
}

void CreateLevel::Awake() {
    instance = this;
    // A new game in the same process starts without a level.
    CurrentLevel.Reset();
    // Both handles are static and would otherwise carry over from the previous game, as would the
    // two flags below.
    PrevLevel.Reset();
    ifLevelUpStall = false;
    s_scheduleWarned = false;
    Physics::Install(*gameObject()->world());
    if (TzAd* ad = TechMgr::Ad()) {
        ad->LoadVideo();
        ad->LoadInterstitial();
        // The callbacks hold a handle, not this: an advert can finish after the scene has gone,
        // and the handle then tests absent and the call does nothing.
        Handle<CreateLevel> self(this);
        // Removing first keeps one registration per controller even if Awake runs again; two would
        // deliver one reward twice.
        ad->OnVideoRewarded.Remove(this);
        ad->OnVideoRewarded.Add(this, [self](std::string type, double amount) {
            if (CreateLevel* f = self.Get()) f->OnVideoRewarded(type, amount);
        });
        ad->OnInterstitialClosed.Remove(this);
        ad->OnInterstitialClosed.Add(this, [self] {
            if (CreateLevel* f = self.Get()) f->OnInterstitialClosed();
        });
    }
}

void CreateLevel::OnDestroy() {
    if (TzAd* ad = TechMgr::Ad()) {
        ad->OnVideoRewarded.Remove(this);
        ad->OnInterstitialClosed.Remove(this);
    }
    // Cleared only while it still names this object, so a newer controller that has already
    // published itself is kept.
    if (instance == this) instance = nullptr;
}

bool CreateLevel::HasVideo() {
    TzAd* ad = TechMgr::Ad();
    return ad && ad->HasVideo();
}

void CreateLevel::LoadVideo() {
    if (TzAd* ad = TechMgr::Ad()) ad->LoadVideo();
}

GameObject* CreateLevel::LevelButton(int level) {
    GameScene* view = View();
    if (!view) return nullptr;
    // A negative group turns into a huge size_t, so the upper bound check below rejects it as
    // well; the same holds for the number.
    const size_t group = static_cast<size_t>(Tuner::thisButtonGroup(level));
    const size_t number = static_cast<size_t>(Tuner::thisButtonNumber(level));
    if (group >= view->LevelButtonGroup.size()) return nullptr;
    GameObject* holder = view->LevelButtonGroup[group].Get();
    auto* map = holder ? holder->GetComponent<MapGroup>() : nullptr;
    if (!map || number >= map->Buttons.size()) return nullptr;
    return map->Buttons[number].Get();
}

// ---- Level copies -----------------------------------------------------------

GameObject* CreateLevel::NewCopy() {
    Tuner::RestoreLevelCupSpeeds();
    GameObject* parent = LevelRoot ? LevelRoot.Get() : gameObject();
    GameObject* copy = SceneLoader::Instantiate(*gameObject()->world(), ModelLevel, parent);
    if (!copy) Log::Error("[CreateLevel] the level template " + ModelLevel.name + " did not load");
    // Assigned even when the load failed, so CurrentLevel then tests absent rather than naming the
    // old copy. A caller that still needs the old copy must put it in PrevLevel before calling.
    CurrentLevel = Handle<GameObject>(copy);
    tries += 1;
    // The shoot area is live from the level's creation until it is taken down for the map.
    if (copy) ShowShootArea(true);
    return copy;
}

GameObject* CreateLevel::ShootArea() {
    if (GameScene* view = View(); view && view->ShootButton) return view->ShootButton.Get();
    return instance && instance->ShootButton ? instance->ShootButton.Get() : nullptr;
}

void CreateLevel::ShowShootArea(bool on) {
    if (GameObject* o = ShootArea()) o->SetActive(on);
}

void CreateLevel::StopLevel() {
    if (GlassBall* ball = GlassBall::instance) {
        ball->gameObject()->tag = "PassBall";
        Show(ball->Hand, false);
    }
    if (GameObject* level = CurrentLevel.Get())
        for (PlayerCup* cup : level->GetComponentsInChildren<PlayerCup>(true)) cup->Stop = true;
}

void CreateLevel::StartBuilder() {
    // The copy's builder publishes itself in its first frame; the copy's own
    // component is the one to start whatever the frame.
    GameObject* level = CurrentLevel.Get();
    BuildFloors* b = level ? level->GetComponentInChildren<BuildFloors>(true) : nullptr;
    if (!b) b = BuildFloors::instance;
    if (!b) {
        Log::Error("[CreateLevel] the level copy has no floor builder");
        return;
    }
    StartRoutine(b->BuildFirst());
}

// ---- Shared pieces of the sequences -----------------------------------------

void CreateLevel::Bounce(GameObject* button) {
    if (!button) return;
    Handle<GameObject> h(button);
    Tween::Scale(button, 1.2f, {.duration = 0.15f, .ease = Ease::OutSine, .onComplete = [h] {
        if (GameObject* b = h.Get()) Tween::Scale(b, 1.f, {.duration = 0.6f, .ease = Ease::OutBounce});
    }});
    // Both moves are relative, so the button returns to wherever it stood: from y 120 up to 170
    // and back to 120. The scale differs, as it ends at exactly 1 whatever it was before.
    Tween::LocalMoveY(button, 50, {.duration = 0.15f, .ease = Ease::OutSine, .relative = true, .onComplete = [h] {
        if (GameObject* b = h.Get())
            Tween::LocalMoveY(b, -50, {.duration = 0.6f, .ease = Ease::OutBounce, .relative = true});
    }});
}

void CreateLevel::FadeWhiteIn(float duration) {
    GameObject* white = Obj(WhiteImage);
    if (!white) return;
    // Set before the panel is switched on; otherwise it could show for a moment at the alpha an
    // earlier fade left.
    Look::SetAlpha(white, 0);
    white->SetActive(true);
    Look::Fade(white, 1, {.duration = duration, .ease = Ease::InOutSine});
}

void CreateLevel::FadeWhiteOut(float duration) {
    GameObject* white = Obj(WhiteImage);
    if (!white) return;
    Handle<GameObject> h(white);
    Look::Fade(white, 0, {.duration = duration, .ease = Ease::InOutSine, .onComplete = [h] {
        if (GameObject* w = h.Get()) w->SetActive(false);
    }});
}

void CreateLevel::MapMusic() {
    PlayAudio::StopBgm();
    PlayAudio::Bgm(&Audios::MapBGM, true);
}

bool CreateLevel::PromptTestPasses() {
    const RemoteConfig& c = Remote();
    // Either counter is enough and the comparison is strict: with a threshold of 3, a count of 3
    // fails and 4 passes.
    if (GameScene::straightWinNumber > c.FBPostStraightWinNum || GameScene::addUpAttempNumber > c.FBPostAddUpLoseNum) {
        // Passing uses the counters up, so a second call straight after would normally fail. Ask
        // once per win; createLevel and NewUnlockChecker do so on separate branches.
        GameScene::straightWinNumber = 0;
        GameScene::addUpAttempNumber = 0;
        return true;
    }
    return false;
}

// ---- Level won ----------------------------------------------------------------

void CreateLevel::createLevel() {
    wins += 1;
    lastOutcome = WinOutcome::None;
    GameDb& db = PlayGameDb();
    // Kept to tell a replay from a first win. With UnlockedLevel 9, winning level 4 moves
    // GameLevel to 5 and leaves 9 unchanged, a replay; winning level 9 moves both to 10, a new
    // unlock.
    const int before = db.UnlockedLevel;
    db.GameLevel += 1;
    if (db.GameLevel < Tuner::LevelCount) {
        if (GameScene* view = View()) view->UnlockLevel();
        else db.UnlockedLevel = std::max(db.UnlockedLevel, db.GameLevel);
        if (LevelMenu::instance) LevelMenu::instance->UnlockLevel(LevelButton(db.GameLevel));
        if (db.UnlockedLevel == before) {
            // A replay goes back to the map.
            PlayAudio::StopBgm();
            if (PromptTestPasses()) {
                lastOutcome = WinOutcome::MapWithPostCheck;
                PlayAudio::Bgm(&Audios::MapBGM, true);
                StartRoutine(ReturnThenLikeCheck());
            } else {
                lastOutcome = WinOutcome::Map;
                PlayAudio::Bgm(&Audios::MapBGM, true);
                // Only the plain return brings the arrows in here. ReturnThenLikeCheck leaves them
                // to FBLikePostCheck, which must first know whether a panel opens.
                if (NoBlurCanvus::instance) NoBlurCanvus::instance->LeftRightButtonIn();
                StartRoutine(BackToMenu());
            }
        } else {
            StartRoutine("NewUnlockChecker", NewUnlockChecker());
        }
        return;
    }
    // The last level: nothing beyond it to unlock.
    lastOutcome = WinOutcome::LastLevel;
    // The increment above took GameLevel to LevelCount, one past the last 0-based level; this puts
    // it back on the level just won.
    db.GameLevel = Tuner::LevelCount - 1;
    if (NoBlurCanvus::instance) NoBlurCanvus::instance->LeftRightButtonIn();
    StartRoutine(BackToMenu());
    MapMusic();
}

Routine CreateLevel::NewUnlockChecker() {
    co_await EndOfFrame();
    GameDb& db = PlayGameDb();
    // UnlockedLevel has already moved on to the next level, so the one just won is one below it:
    // 10 unlocked means level 9 was won. The range check then guards the table lookup.
    const int won = db.UnlockedLevel - 1;
    const bool bossWon = won >= 0 && won < static_cast<int>(Tuner::LevelList.size()) &&
                         Tuner::LevelList[static_cast<size_t>(won)].isBoss;
    // The order matters: the first level's win and a boss win are settled before PromptTestPasses
    // is called, so they leave its counters to build up for a later win.
    if (db.GameLevel == 1) {
        lastOutcome = WinOutcome::MapWithBartender;
        MapMusic();
        // The panel comes 1 s after the return starts; the lock stays on from
        // the return's end until then, so no level is entered under the panel.
        const double start = Time::time();
        co_await BackToMenu();
        GameScene::changing = true;
        // Waits out only what the return left of the second. A return of 0.6 s leaves 0.4 s, and
        // one longer than a second gives 0, not a negative wait.
        co_await WaitSeconds(std::max(0.f, 1.f - static_cast<float>(Time::time() - start)));
        GameScene::changing = false;
        if (NoBlurCanvus::instance) StartRoutine(NoBlurCanvus::instance->openJohnOrFB(0, 0));
    } else if (bossWon) {
        lastOutcome = WinOutcome::MapPass;
        MapMusic();
        StartRoutine(MapLevelUp());
    } else if (PromptTestPasses()) {
        lastOutcome = WinOutcome::MapWithPostCheck;
        MapMusic();
        StartRoutine(ReturnThenLikeCheck());
    } else {
        lastOutcome = WinOutcome::NextLevel;
        StartRoutine("LevelUp", LevelUp());
    }
}

Routine CreateLevel::ReturnThenLikeCheck() {
    // The panel opens once the return has set the map status and released
    // the input lock, so the return cannot undo what the panel set.
    co_await BackToMenu();
    FBLikePostCheck();
}

int CreateLevel::LikePostMap(const std::vector<int>& cut, int unlockedLevel, int gameLevel) {
    // Writing i + 1 < size keeps an empty or one-entry list out of the loop. With places -1, 9, 19
    // and 12 unlocked, gameLevel 12 fails at i = 0 (9 >= 12) and gives 1. A replay with gameLevel
    // 5 matches at both 0 and 1, and the first, 0, is returned.
    for (size_t i = 0; i + 1 < cut.size(); ++i)
        if (cut[i] < unlockedLevel && cut[i + 1] >= gameLevel) return static_cast<int>(i);
    return -1;
}

void CreateLevel::FBLikePostCheck() {
    const GameDb& db = PlayGameDb();
    // One panel for one check, even when several maps match after a replay.
    const int map = LikePostMap(db.BossPlace, db.UnlockedLevel, db.GameLevel);
    if (map >= 0) {
        const int k = Random::Range(0, map + 1);
        if (NoBlurCanvus::instance) StartRoutine(NoBlurCanvus::instance->openJohnOrFB(4, k + 1));
        return;
    }
    // No cocktail to post yet: the arrows that the panel's close would bring back come back now.
    if (NoBlurCanvus::instance) NoBlurCanvus::instance->LeftRightButtonIn();
}

// ---- Returns to the map --------------------------------------------------------

bool CreateLevel::TakeDownLevelForMap() {
    ifLevelUpStall = true;
    // From here both handles name the same copy, and both test absent once RevealMap has destroyed
    // it. Without a live level, PrevLevel keeps what it had, and that decides the result below.
    if (CurrentLevel) {
        StopLevel();
        PrevLevel = CurrentLevel;
    }
    ShowShootArea(false);
    GameScene* view = View();
    if (view) {
        Show(view->FadeImage, false);
        Show(view->UIObjects, false);
    }
    if (!PrevLevel) return false;
    if (view) Show(view->LevelMenuBoard, true);
    return true;
}

void CreateLevel::RevealMap() {
    // The fade has only begun when the old copy is destroyed on the next line, so the panel still
    // hides its disappearance.
    FadeWhiteOut(0.5f);
    if (GameObject* old = PrevLevel.Get()) gameObject()->world()->Destroy(old);
}

Routine CreateLevel::BackToMenu() {
    co_await EndOfFrame();
    PlayAudio::Sfx(&Audios::ButtonClick);
    startButtonAni();
    GameScene::changing = true;
    FadeWhiteIn(0.3f);
    co_await WaitSeconds(0.3f);

    if (LiqueurCollection::instance) LiqueurCollection::instance->collectionButtonRedDotCheck();
    GameScene* view = View();
    if (view) view->SceneStatus = GameScene::StayInScene::Map;
    GameScene::inMap = true;
    GameScene::GameOver = true;
    if (TakeDownLevelForMap()) co_await WaitSeconds(0.3f);

    if (LevelMenu::instance) LevelMenu::instance->restartAni(PlayGameDb().targetMapID);
    RevealMap();
    // Released as the 0.5 s fade out begins, not when it ends, so the map accepts input while the
    // panel is still clearing.
    GameScene::changing = false;
}

Routine CreateLevel::MapLevelUp() {
    // Taken before the first wait, so no input slips in during that frame.
    GameScene::changing = true;
    GameScene::inMap = false;
    co_await EndOfFrame();
    FadeWhiteIn(0.3f);
    co_await WaitSeconds(0.3f);

    if (TakeDownLevelForMap()) co_await WaitSeconds(0.3f);

    RevealMap();
    // Matches the fade time in RevealMap, so the map-pass screen opens on a clear view. Change the
    // two together.
    co_await WaitSeconds(0.5f);
    // The map-pass screen keeps the lock and releases it when the player leaves.
    if (NoBlurCanvus::instance) StartRoutine(NoBlurCanvus::instance->MapPassAni());
}

// ---- Restart after a lost try ---------------------------------------------------

Routine CreateLevel::WhiteAni() {
    // Runs on its starter (the ball, a cup or this object): every step reads
    // the flow through `this`, which outlives the copy.
    GameObject* white = Obj(WhiteImage);
    // Gives the panel a dark grey at alpha 0 before it is switched on, so the screen first darkens
    // and then turns to the map's colour.
    if (white) Look::SetColor(white, Color{23.f / 255.f, 23.f / 255.f, 23.f / 255.f, 0});
    GameScene* view = View();
    if (view) Look::SetText(Obj(view->TopLevelText), "Level : " + std::to_string(PlayGameDb().GameLevel + 1));
    if (GlassBall* ball = GlassBall::instance) ball->gameObject()->tag = "PassBall";
    if (white) {
        white->SetActive(true);
        Look::Fade(white, 1, {.duration = 0.15f, .ease = Ease::InOutSine});
    }
    co_await WaitSeconds(0.15f);

    // The clamp keeps a map id outside the table usable: -1 reads the first map's row.
    const Color bg = Tuner::UIColors[static_cast<size_t>(std::clamp(PlayGameDb().targetMapID, 0, Tuner::MapCount - 1))][12];
    // Fetched again because the panel may have been destroyed during the wait.
    if ((white = Obj(WhiteImage)))
        if (auto* g = white->GetComponent<Graphic>()) Tween::ToColor(g, bg, {.duration = 0.1f, .ease = Ease::InOutSine});
    co_await WaitSeconds(0.1f);

    // Must come before NewCopy, which overwrites CurrentLevel; otherwise the old copy could no
    // longer be found to destroy.
    PrevLevel = CurrentLevel;
    NewCopy();
    // Gives the new copy a frame before its floors are built. Both copies exist until the old one
    // is destroyed below.
    co_await EndOfFrame();

    StartBuilder();
    if (GameObject* old = PrevLevel.Get()) gameObject()->world()->Destroy(old);
    // Painted while the panel, by now in the same colour, still covers the screen, so the change
    // does not show.
    PlayLook::PaintBackground(bg);
    InterstitialPacing();
    FadeWhiteOut(0.15f);
}

#ifndef NDEBUG
void CreateLevel::FastWin() {
    // Ignored while a sequence holds the lock; a second win during it would advance GameLevel
    // again.
    if (GameScene::changing) return;
    createLevel();
}

void CreateLevel::FastLose() {
    if (GameScene::changing) return;
    // WhiteAni raises neither attempt counter, so this shortcut raises both before starting it.
    GameScene::oneStageAnyliticsAttempNumber += 1;
    GameScene::oneStageAttempNumber += 1;
    PlayLook::ShowTryLine();
    StartRoutine(WhiteAni());
}
#endif
