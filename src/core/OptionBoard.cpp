/*
 * Runs the options board as two nested open and close pairs, the board itself and the credits over
 * it, plus the toggles and links on its face. Start binds the buttons to the handlers by path.
 * OpenBoard records the screen it came from, and the credits handlers and the closing steps read
 * that record to decide whether the map interface takes part. GameScene::changing is the shared
 * lock: a transition sets it and the end of a tween clears it, so each path without a tween has to
 * clear it directly.
 */
#include "core/OptionBoard.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/device/Device.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiTween.h"
#include "play/Bland.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"

using namespace eng;

namespace {
Audios* Pool() {
    GameMgr* mgr = Singleton<GameMgr>::Existing();
    return mgr && mgr->Audios ? mgr->Audios.Get() : nullptr;
}
GameDb* Saved() {
    TzDatastore* ds = TechMgr::Datastore();
    return ds ? &ds->GameDb() : nullptr;
}
void Show(const Handle<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
}
/// One of a toggle's two faces; a layout with fewer leaves it alone.
void Show(const std::vector<Handle<GameObject>>& faces, size_t i, bool on) {
    if (i < faces.size()) Show(faces[i], on);
}
} // namespace

void OptionBoard::Awake() { instance = this; }
void OptionBoard::Start() {
    instance = this;
    BindButtons();
}
void OptionBoard::OnDestroy() {
    // The check keeps a board that is destroyed late from clearing the pointer after another board
    // has taken it over.
    if (instance == this) instance = nullptr;
}

void OptionBoard::Click() {
    if (Audios* a = Pool()) a->PlaySfx(a->ButtonClick);
}

void OptionBoard::BindButtons() {
    const std::pair<const char*, void (OptionBoard::*)()> bindings[] = {
        {"Board/Close", &OptionBoard::CloseBoard},   {"Board/Sfx/On", &OptionBoard::Mute},
        {"Board/Sfx/Off", &OptionBoard::UnMute},     {"Board/Music/On", &OptionBoard::MusicMute},
        {"Board/Music/Off", &OptionBoard::MusicUnMute}, {"Board/Credits", &OptionBoard::OpenCredit},
        {"Board/Social", &OptionBoard::FB},          {"Board/RateUs", &OptionBoard::RateUs},
        {"Credits", &OptionBoard::CloseCredit},
    };
    // The listeners hold a handle rather than a raw this, so a click that arrives after the board
    // is gone finds null and does nothing.
    Handle<OptionBoard> self(this);
    for (auto [path, handler] : bindings) {
        GameObject* o = gameObject()->Find(path);
        auto* b = o ? o->GetComponent<Button>() : nullptr;
        if (!b) continue; // a layout without that button
        // A named copy: clang 14 captures no structured binding.
        b->onClick.AddListener([self, h = handler] {
            if (OptionBoard* ob = self.Get()) (ob->*h)();
        });
    }
}

// The saved map id is checked against the maps the view really has: with three maps, 0 to 2 give
// an object, while -1 or 3 gives null and the callers leave the map's buttons alone.
GameObject* OptionBoard::CurrentMap() const {
    GameScene* view = GameScene::instance;
    GameDb* db = Saved();
    if (!view || !db) return nullptr;
    const int m = db->targetMapID;
    if (m < 0 || m >= static_cast<int>(view->maps.size())) return nullptr;
    return view->maps[size_t(m)].Get();
}

void OptionBoard::OpenBoard() {
    if (GameScene::changing) return;
    Log::Info("[OptionBoard] OpenBoard");
    // With no remote service the value of a default-constructed RemoteConfig decides. The button
    // is only hidden here, and this class does not show it again.
    const bool newIosApp = TechMgr::Remote() ? TechMgr::Remote()->Config().IsNewIOSApp : RemoteConfig{}.IsNewIOSApp;
    if (newIosApp) Show(RateUsButton, false);
    // Both values must be taken before they are overwritten: SceneStatus changes just below and
    // inMap in OpenAni. With no GameScene the state counts as Game.
    m_inMapAtOpen = GameScene::inMap;
    m_statusAtOpen = GameScene::instance ? GameScene::instance->SceneStatus : GameScene::StayInScene::Game;
    if (GameScene::instance) GameScene::instance->SceneStatus = GameScene::StayInScene::OptionBoard;
    Click();
    if (GameDb* db = Saved()) db->clickOption += 1;
    Show(TheBoard, true);
    Show(OptionBlockItem, true);
    StartRoutine("OpenAni", OpenAni());
}

Routine OptionBoard::OpenAni() {
    GameScene::changing = true;
    // Stays false while the board is up; CloseAni puts the recorded value back once the board has
    // left.
    GameScene::inMap = false;
    co_await EndOfFrame();
    if (GameScene::isInLevelMode && GameScene::GameOver && NoBlurCanvus::instance)
        NoBlurCanvus::instance->LeftRightButtonOut();
    // The lock is released by the tween's end. A layout without a board has no tween, so the else
    // branch releases it, or the handlers would stay blocked.
    if (TheBoard)
        Tween::MoveY(TheBoard.Get(), kOpenY,
                     {.duration = 0.5f, .ease = Ease::OutBack, .onComplete = [] { GameScene::changing = false; }});
    else GameScene::changing = false;
    // Paired with Lower in CloseAni; both pass this board as the holder of the blur.
    Bland::Raise(this);
}

void OptionBoard::CloseBoard() {
    if (GameScene::changing) return;
    Log::Info("[OptionBoard] CloseBoard");
    if (GameScene::instance) GameScene::instance->SceneStatus = StatusOnClose();
    Click();
    StartRoutine("CloseAni", CloseAni());
}

// Picks the state to give back. A board opened from LockedMap returns to LockedMap; one opened
// while the state was something else, such as Credits, falls back to Map or Game by the recorded
// inMap.
GameScene::StayInScene OptionBoard::StatusOnClose() const {
    using S = GameScene::StayInScene;
    switch (m_statusAtOpen) {
    case S::Home:
    case S::Map:
    case S::LockedMap:
    case S::Game: return m_statusAtOpen;
    default: return m_inMapAtOpen ? S::Map : S::Game;
    }
}

Routine OptionBoard::CloseAni() {
    GameScene::changing = true;
    co_await EndOfFrame();
    // The arrows come back only where they were: on the map, not over home.
    if (m_inMapAtOpen && GameScene::isInLevelMode && GameScene::GameOver && NoBlurCanvus::instance)
        NoBlurCanvus::instance->LeftRightButtonIn();
    Handle<OptionBoard> self(this);
    // Shared by the tween and the path without a board. The lock is lifted before the board is
    // checked, so input comes back even if the board no longer exists by then.
    auto arrived = [self] {
        OptionBoard* b = self.Get();
        GameScene::changing = false;
        if (!b) return;
        Show(b->TheBoard, false);
        Show(b->OptionBlockItem, false);
        GameScene::inMap = b->m_inMapAtOpen;
    };
    if (TheBoard) Tween::MoveY(TheBoard.Get(), kClosedY, {.duration = 0.5f, .ease = Ease::InBack, .onComplete = arrived});
    else arrived();
    // The blur switches off when its lowering ends, unless another overlay still holds it.
    Bland::Lower(this);
}

// Swaps the board for the credits without closing it: the state recorded by OpenBoard stays in
// place for CloseCredit and the later CloseBoard, and the blur is not touched.
void OptionBoard::OpenCredit() {
    if (GameScene::changing) return;
    Log::Info("[OptionBoard] OpenCredit");
    if (GameScene::instance) GameScene::instance->SceneStatus = GameScene::StayInScene::Credits;
    Click();
    GameScene::changing = true;
    if (TheBoard) {
        // The board is switched off only after its slide, so it stays visible on the way up.
        Handle<GameObject> board = TheBoard;
        Tween::MoveY(TheBoard.Get(), kClosedY, {.duration = 0.5f, .ease = Ease::InBack, .onComplete = [board] {
            if (GameObject* b = board.Get()) b->SetActive(false);
        }});
    }
    GameObject* credits = CreditsPanel.Get();
    auto* scroll = credits ? credits->GetComponent<ScrollRect>() : nullptr;
    // 1 is the top of the content. It is set before the panel becomes active, so an earlier scroll
    // position does not show.
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
    if (credits) credits->SetActive(true);
    // The map interface only moves when the map is what lies under the board.
    if (m_inMapAtOpen) {
        if (GameScene* view = GameScene::instance; view && view->MapUIGroup) {
            // The resting height is read at each opening, and CloseCredit moves back to it. From a
            // rest of 5 the interface rises to 7 and later returns to 5.
            m_mapUiRestY = view->MapUIGroup->transform.position().y;
            Tween::MoveY(view->MapUIGroup.Get(), m_mapUiRestY + kMapUiRise, {.duration = 0.3f, .ease = Ease::InBack});
        }
        if (GameObject* map = CurrentMap())
            if (auto* group = map->GetComponent<MapGroup>()) StartRoutine(group->CloseButton());
    }
    auto* image = credits ? credits->GetComponent<Image>() : nullptr;
    Handle<GameObject> panel = CreditsPanel;
    // Runs when the fade ends, or at once without an image. The lock lifts before the 20-second
    // scroll starts, so the credits can be closed while they are still moving.
    auto done = [panel] {
        GameScene::changing = false;
        GameObject* p = panel.Get();
        auto* s = p ? p->GetComponent<ScrollRect>() : nullptr;
        if (!s) return;
        Handle<ScrollRect> hs(s);
        Tween::Value(p, 1, 0, [hs](float v) {
            if (ScrollRect* r = hs.Get()) r->SetVerticalNormalizedPosition(v);
        }, {.duration = kCreditsScroll});
    };
    if (image) Tween::Fade(image, 0.7f, {.duration = 0.5f, .ease = Ease::InOutSine, .onComplete = done});
    else done();
}

void OptionBoard::CloseCredit() {
    if (GameScene::changing) return;
    Log::Info("[OptionBoard] CloseCredit");
    if (GameScene::instance) GameScene::instance->SceneStatus = GameScene::StayInScene::OptionBoard;
    Click();
    GameScene::changing = true;
    Show(TheBoard, true);
    Show(OptionBlockItem, true);
    // The lock lifts when the board is back, whatever else is still moving.
    if (TheBoard)
        Tween::MoveY(TheBoard.Get(), kOpenY,
                     {.duration = 0.5f, .ease = Ease::OutBack, .onComplete = [] { GameScene::changing = false; }});
    else GameScene::changing = false;
    // Stops a scroll that may still be running, which would otherwise keep moving the content of
    // the hidden panel and could disturb the next opening. The fade is already over, as it holds
    // the lock until it ends.
    if (GameObject* p = CreditsPanel.Get()) Tween::Kill(p);
    if (m_inMapAtOpen) {
        if (GameScene* view = GameScene::instance; view && view->MapUIGroup)
            Tween::MoveY(view->MapUIGroup.Get(), m_mapUiRestY, {.duration = 0.3f, .ease = Ease::InBack});
        if (GameObject* map = CurrentMap())
            if (auto* group = map->GetComponent<MapGroup>()) StartRoutine(group->OpenButton());
    }
    if (GameObject* p = CreditsPanel.Get()) {
        p->SetActive(false);
        // Back to fully transparent, so the next opening fades in from 0 to 0.7 again.
        if (auto* image = p->GetComponent<Image>()) image->color = Color{0, 0, 0, 0};
    }
}

// The one toggle that plays no click. Face 0 gives way to face 1, whose button is bound to UnMute.
void OptionBoard::Mute() {
    if (GameScene::changing) return;
    if (Audios* a = Pool()) a->SetSFXVolume(0);
    Show(MuteButton, 0, false);
    Show(MuteButton, 1, true);
}

void OptionBoard::UnMute() {
    if (GameScene::changing) return;
    Click();
    if (Audios* a = Pool()) a->SetSFXVolume(1);
    Show(MuteButton, 0, true);
    Show(MuteButton, 1, false);
}

void OptionBoard::MusicMute() {
    if (GameScene::changing) return;
    Click();
    if (Audios* a = Pool()) a->SetBGMVolume(0);
    Show(MusicMuteButton, 0, false);
    Show(MusicMuteButton, 1, true);
}

void OptionBoard::MusicUnMute() {
    if (GameScene::changing) return;
    Click();
    // Music comes back at 0.4, not at 1 as the effects do.
    if (Audios* a = Pool()) a->SetBGMVolume(0.4f);
    Show(MusicMuteButton, 1, false);
    Show(MusicMuteButton, 0, true);
}

void OptionBoard::FB() {
    if (GameScene::changing) return;
    Click();
    // Counted before the address is checked, so the number is of presses, not of pages opened.
    if (GameDb* db = Saved()) db->clickFB += 1;
    const std::string url = Settings::Current().GetString(kSocialUrlSetting, kSocialUrlDefault);
    // The address can come from a setting, so anything other than a web address is turned away
    // before it reaches the device.
    if (!Device::IsWebUrl(url)) {
        Log::Warning("[OptionBoard] the social page setting is not an http(s) address; nothing opened");
        return;
    }
    if (!Device::OpenUrl(url)) Log::Warning("[OptionBoard] the browser did not open the social page");
}

void OptionBoard::RateUs() {
    if (GameScene::changing) return;
    Click();
    if (GameDb* db = Saved()) db->clickRateUs += 1;
    if (ShowRateUs) ShowRateUs();
    else Log::Info("[OptionBoard] no rating prompt in this build");
}
