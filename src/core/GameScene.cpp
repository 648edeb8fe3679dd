/*
 * Tracks which screen is on top and turns the back key, the menu button and the entry into endless
 * mode into screen changes. Update and Clicky both lead to Dispatch, which picks the action from
 * SceneStatus; changes that take time run as routines. The static changing is the lock they share:
 * EndlessHomeAni sets it during its fade, and Update, Clicky and GoMenuOrHome do nothing while it
 * is set. ResetStatics belongs before a scene load, after which Awake publishes the instance and
 * Start sets the status to Home. EnterEndless and EndlessHomeAni are a pair, the second undoing
 * the first's switches of board, fade image and endless root.
 */
#include "core/GameScene.h"
#include "core/Look.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "core/HomeScene.h"
#include "core/OptionBoard.h"
#include "endless/CreateLevelInfinity.h"
#include "levels/Tuner.h"
#include "play/PlayLook.h"
#include "platform/HeapPolicy.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "play/CreateLevel.h"
#include "ui/LiqueurCollection.h"
#include "ui/NoBlurCanvus.h"

namespace {
// Hands the pointer straight back, so Dispatch can test and use it in one if; a null one leaves a
// warning in the log and the key press has no effect.
template <class T>
T* Published(T* instance, const char* name) {
    if (!instance) eng::Log::Warning(std::string("[GameScene] back key: no ") + name + " in the scene");
    return instance;
}
} // namespace

// The views point at string literals, so they stay valid for the whole run. A new enumerator needs
// a case here, or the state dump shows it as empty text.
std::string_view GameScene::StatusName(StayInScene s) {
    switch (s) {
    case StayInScene::Null: return "Null";
    case StayInScene::Game: return "Game";
    case StayInScene::Pause: return "Pause";
    case StayInScene::Home: return "Home";
    case StayInScene::Map: return "Map";
    case StayInScene::LockedMap: return "LockedMap";
    case StayInScene::Collection: return "Collection";
    case StayInScene::JohnOrFB: return "JohnOrFB";
    case StayInScene::OptionBoard: return "OptionBoard";
    case StayInScene::Credits: return "Credits";
    case StayInScene::Share: return "Share";
    case StayInScene::Revive: return "Revive";
    }
    return "";
}

// These values repeat the initialisers in GameScene.h, so a static that is added or changed has to
// be edited in both places.
void GameScene::ResetStatics() {
    instance = nullptr;
    changing = false;
    isInLevelMode = true;
    halfWhite = {180.f / 255.f, 180.f / 255.f, 180.f / 255.f, 1};
    inMap = false;
    rubberBandingExtraTime = 0;
    rubberBandingExtraSize = 0;
    oneStageAttempNumber = 0;
    oneStageAnyliticsAttempNumber = 0;
    StartGameTime = 0;
    addUpAttempNumber = 0;
    straightWinNumber = 0;
    GameOver = true;
}

void GameScene::Awake() { instance = this; }

void GameScene::Start() {
    if (TzAd* ad = TechMgr::Ad()) ad->LoadBanner();
    // From here on the back key quits the game; under the initial Null, Dispatch does nothing.
    SceneStatus = StayInScene::Home;
}

void GameScene::OnDestroy() {
    // The test matters when a newer view has already run Awake: the old one's destruction must not
    // clear the newer pointer.
    if (instance == this) instance = nullptr;
}

void GameScene::Update() {
    // A press during a transition is dropped, not kept for later.
    if (changing) return;
    // A screen change come to rest: what the screen left behind held is
    // freed, a quiet moment to hand the heap's free pages back.
    if (SceneStatus != m_trimmedAt) {
        // Remembering the screen makes this run once per change and not every frame. Because the
        // lock is tested first, several status changes inside one transition lead to a single
        // trim. The field starts as Null, so arriving at Home after start-up counts as a change
        // too.
        m_trimmedAt = SceneStatus;
        eng::HeapPolicy::TrimSoon();
    }
    if (!eng::Input::BackPressed()) return;
    Dispatch();
}

void GameScene::Clicky() {
    if (changing) return;
    Dispatch();
}

// No case assigns SceneStatus directly; that is left to the handler it calls.
void GameScene::Dispatch() {
    switch (SceneStatus) {
    case StayInScene::Game:
        // An endless run is left by the back key as by its menu button.
        if (!isInLevelMode) GoMenuOrHome();
        else if (auto* b = Published(OptionBoard::instance, "OptionBoard")) b->OpenBoard();
        break;
    case StayInScene::Home:
        // Quit writes every record through the pause; writing them first as
        // well keeps the saved game even if the pause was already taken.
        TechMgr::SaveAllNow();
        if (eng::Application* app = eng::Application::Current()) app->Quit();
        break;
    case StayInScene::Map:
        if (auto* c = Published(NoBlurCanvus::instance, "NoBlurCanvus")) c->OpenHome();
        break;
    case StayInScene::LockedMap:
        if (auto* c = Published(NoBlurCanvus::instance, "NoBlurCanvus")) c->MapToUnlockMap();
        break;
    case StayInScene::Collection:
        if (auto* c = Published(LiqueurCollection::instance, "LiqueurCollection")) c->closeLiqueurCollection();
        break;
    case StayInScene::JohnOrFB:
        if (auto* c = Published(NoBlurCanvus::instance, "NoBlurCanvus")) c->closeJohnOrFB();
        break;
    case StayInScene::OptionBoard:
        if (auto* b = Published(OptionBoard::instance, "OptionBoard")) b->CloseBoard();
        break;
    case StayInScene::Credits:
        if (auto* b = Published(OptionBoard::instance, "OptionBoard")) b->CloseCredit();
        break;
    case StayInScene::Share:
        if (auto* c = Published(NoBlurCanvus::instance, "NoBlurCanvus")) c->MapUpAndUnlockNoShare();
        break;
    case StayInScene::Revive:
        if (auto* l = Published(CreateLevel::instance, "CreateLevel")) l->noReviveButton();
        break;
    case StayInScene::Null:
    case StayInScene::Pause:
    default: break;
    }
}

void GameScene::BeginReviveOffer() {
    // Guards against a second call while the offer is open. With Game saved by the first call, a
    // second would otherwise save Revive, and EndReviveOffer would then put the status back to
    // Revive instead of Game.
    if (SceneStatus != StayInScene::Revive) m_statusBeforeRevive = SceneStatus;
    SceneStatus = StayInScene::Revive;
}

void GameScene::EndReviveOffer() {
    if (SceneStatus == StayInScene::Revive) SceneStatus = m_statusBeforeRevive;
}

void GameScene::OnViewEnable() {
    for (auto& h : gameCanvas)
        if (eng::GameObject* g = h.Get()) g->SetActive(true);
    // The extra sweep time starts from 0 whenever the view opens; rubberBandingExtraSize and the
    // attempt counters are left as they are.
    rubberBandingExtraTime = 0;
    if (isInLevelMode) StartRoutine("startLevel", startLevel());
}

void GameScene::OnViewDisable() {
    for (auto& h : gameCanvas)
        if (eng::GameObject* g = h.Get()) g->SetActive(false);
}

eng::Routine GameScene::startLevel() {
    // Waits out the current frame, so that the level objects come on after the rest of the view's
    // opening and not in the middle of it.
    co_await eng::EndOfFrame();
    if (eng::GameObject* g = CreateLevelPoint.Get()) g->SetActive(true);
    if (eng::GameObject* g = LevelMenuBoard.Get()) g->SetActive(true);
    co_await eng::EndOfFrame();
}

void GameScene::GoMenuOrHome() {
    // An open revive offer is left through its own buttons (or the back key).
    if (changing || SceneStatus == StayInScene::Revive) return;
    ::Audios* audio = nullptr;
    if (GameMgr* mgr = Singleton<GameMgr>::Existing()) audio = mgr->Audios.Get();
    if (isInLevelMode) {
        if (audio) audio->StopBgm();
        if (NoBlurCanvus::instance) NoBlurCanvus::instance->LeftRightButtonIn();
        if (CreateLevel::instance) StartRoutine(CreateLevel::instance->BackToMenu());
        if (audio) audio->PlayBgm(audio->MapBGM, true);
        return;
    }
    // A second press must not start the way out again while it runs, or the run would be ended and
    // the fades played twice.
    if (IsRoutineRunning("EndlessHomeAni")) return;
    // A run that ended in a game over was recorded then; one that is ending
    // in one now is recorded here, and its game over goes no further.
    RecordEndlessRun();
    StartRoutine("EndlessHomeAni", EndlessHomeAni());
}

// Leaves isInLevelMode as it finds it. Dispatch and GoMenuOrHome take their endless paths when
// that flag is false, so it matters to whoever calls this.
void GameScene::EnterEndless() {
    SceneStatus = StayInScene::Game;
    inMap = false;
    GameOver = true;
    if (eng::GameObject* board = LevelMenuBoard.Get()) board->SetActive(false);
    if (eng::GameObject* fade = FadeImage.Get()) fade->SetActive(true);
    // EndlessHomeAni fades in the same palette entry, so the cover on the way out matches this
    // background; change both together.
    PlayLook::PaintBackground(Tuner::UIColors[0][12]);
    eng::GameObject* root = CreateEndlessPoint.Get();
    if (!root) {
        eng::Log::Error("[GameScene] no endless root (CreateEndlessPoint) in the scene");
        return;
    }
    // Active already (a run left without leaving): a fresh run at once.
    if (root->activeSelf()) {
        if (auto* flow = root->GetComponent<CreateLevelInfinity>()) flow->NewRun();
        return;
    }
    root->SetActive(true);
}

eng::Routine GameScene::EndlessHomeAni() {
    changing = true;
    eng::GameObject* white = CreateLevel::instance ? CreateLevel::instance->WhiteImage.Get() : nullptr;
    if (white) {
        // Multiplying by an alpha of 0 keeps the colour but makes it transparent, so switching the
        // object on shows nothing before the fade begins.
        Look::SetColor(white, Tuner::UIColors[0][12] * eng::Color{1, 1, 1, 0});
        white->SetActive(true);
        Look::Fade(white, 1, {.duration = 0.3f, .ease = eng::Ease::InOutSine});
    }
    // Has to match the fade's duration above; a shorter wait would let the swap show through. It
    // also runs when there is no cover object.
    co_await eng::WaitSeconds(0.3f);

    // The run is ended while its root is still active, and the root is switched off afterwards.
    if (CreateLevelInfinity* flow = CreateLevelInfinity::instance) flow->EndRun();
    if (eng::GameObject* root = CreateEndlessPoint.Get()) root->SetActive(false);
    isInLevelMode = true;
    GameOver = true;
    Tuner::RestoreLevelCupSpeeds();
    if (eng::GameObject* fade = FadeImage.Get()) fade->SetActive(false);
    if (eng::GameObject* board = LevelMenuBoard.Get()) board->SetActive(true);
    SceneStatus = StayInScene::Home;
    co_await eng::NextFrame();

    // Looked up again because the object may have gone during the waits. The completion callback
    // holds a handle and not the raw pointer for the same reason: it runs 0.3 s later, when this
    // routine has already finished.
    if ((white = CreateLevel::instance ? CreateLevel::instance->WhiteImage.Get() : nullptr)) {
        eng::Handle<eng::GameObject> h(white);
        Look::Fade(white, 0, {.duration = 0.3f, .ease = eng::Ease::InOutSine, .onComplete = [h] {
            if (eng::GameObject* w = h.Get()) w->SetActive(false);
        }});
    }
    // The home screen's own opening takes the lock over and releases it.
    changing = false;
    if (NoBlurCanvus::instance) NoBlurCanvus::instance->ReturnHome();
    else eng::Log::Warning("[GameScene] no home screen to return to");
}

eng::Routine GameScene::GoHomeAni() {
    co_await eng::EndOfFrame();
    if (eng::GameObject* block = HomeSceneBlockImage.Get()) {
        block->SetActive(true);
        // Slides the cover to y 0 over 0.5 s; the wait below has the same length, so the views
        // change places once it has arrived.
        eng::Tween::LocalMoveY(block, 0, {.duration = 0.5f, .ease = eng::Ease::OutSine});
    }
    co_await eng::WaitSeconds(0.5f);
    // The view switch comes before this object goes dark, which ends the routine.
    SetViewActive(false);
    if (GameMgr* mgr = Singleton<GameMgr>::Existing())
        if (eng::GameObject* home = mgr->TheHomeScene.Get())
            if (HomeScene* view = home->GetComponent<HomeScene>()) view->SetViewActive(true);
    gameObject()->SetActive(false);
}

// Returns at once; this view stays on for about another half second while the cover slides in.
void GameScene::GoHome() { StartRoutine(GoHomeAni()); }
