// The home screen: the creation step with the first-run set-up, the intro
// over the blurred begin map, the tap-text pulse and the two transitions
// between home and map.
#include "ui/NoBlurCanvus.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "core/OptionBoard.h"
#include "levels/Tuner.h"
#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "ui/Dimmer.h"
#include "ui/LevelMenu.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapGroup.h"

using namespace eng;

namespace {
/// The home screen's blur is a cycle lighter than the overlays' (Bland::kIterations).
constexpr int kHomeBlurIterations = 2;

::Audios* Sound() {
    // Null while no GameMgr exists; the callers then skip the sound.
    GameMgr* mgr = Singleton<GameMgr>::Existing();
    return mgr ? mgr->Audios.Get() : nullptr;
}

Text* TextOf(const Handle<GameObject>& h) {
    GameObject* o = h.Get();
    return o ? o->GetComponentInChildren<Text>(true) : nullptr;
}

// Null for an index outside the map list, an empty map handle or a root without a MapGroup, so
// callers need only the one check.
MapGroup* GroupOf(int m) {
    GameScene* view = GameScene::instance;
    if (!view || m < 0 || m >= static_cast<int>(view->maps.size())) return nullptr;
    GameObject* root = view->maps[static_cast<size_t>(m)].Get();
    return root ? root->GetComponent<MapGroup>() : nullptr;
}

GameObject* MapUIGroup() {
    GameScene* view = GameScene::instance;
    return view ? view->MapUIGroup.Get() : nullptr;
}
} // namespace

void NoBlurCanvus::PlayClick() {
    if (::Audios* a = Sound()) a->PlaySfx(a->ButtonClick);
}

void NoBlurCanvus::Awake() {
    if (::Audios* a = Sound()) a->PlayBgm(a->MapBGM, true);
    StartRecords(PlayGameDb());
    // An empty handle still adds an entry (0), which keeps m_titleHiddenY index for index with
    // TitleText. The parts must stand at their hidden height here, because every later drop and
    // exit is computed from these values.
    for (auto& h : TitleText) m_titleHiddenY.push_back(h ? h->transform.position().y : 0);
    // The height taken here is the interface's place on the home screen; the map place is derived
    // from it by subtracting kMapUIHomeRise.
    if (GameObject* ui = MapUIGroup()) m_mapUIHomeY = ui->transform.localPosition.y;
    instance = this;
    // Home opens blurred from its first frame, not blurring in over it, at
    // the canvas's own strength (the home screen brought back later blurs in
    // a cycle lighter).
    if (BlandButton && BlandButton->activeInHierarchy()) Bland::RaiseAtOnce(&m_homeBlur, Bland::kIterations);
    StartRoutine("StartAni", StartAni());
}

void NoBlurCanvus::StartRecords(GameDb& db) {
    // preGame works as a one-time flag: it is cleared at once, so on later calls the records are
    // left as they are.
    if (!db.preGame) return;
    db.preGame = false;
    db.BuildAnalyticsList();
    db.endlessABTestType1 = 2;
    db.endlessABTestType2 = 1;
}

// A boss level still belongs to its own map. With bossPlace {10, 20, 30}, level 20 gives map 1,
// level 21 gives map 2, and level 31 logs the warning and also gives map 2. An empty cut gives map
// 0.
int NoBlurCanvus::BeginMap(int unlockedLevel, std::span<const int> bossPlace) {
    if (bossPlace.empty()) return 0;
    for (size_t m = 0; m < bossPlace.size(); ++m)
        if (unlockedLevel <= bossPlace[m]) return static_cast<int>(m);
    Log::Warning("[NoBlurCanvus] unlocked level " + std::to_string(unlockedLevel) + " lies past the map cut");
    return static_cast<int>(bossPlace.size()) - 1;
}

// Holds GameScene::changing from the first frame's end until the last title part has landed: 0.1 +
// 0.05 + 0.05 + 0.5 = 0.7 seconds. CloseHome, OpenHome and OpenEndless return at once during that
// time.
Routine NoBlurCanvus::StartAni() {
    co_await EndOfFrame();
    GameScene::changing = true;
    // The home screen opens blurred and tinted (unless its panel was put away);
    // it holds its tint as it stands.
    if (BlandButton && BlandButton->activeInHierarchy()) {
        if (auto* img = BlandButton->GetComponent<Image>())
            Dimmer::Show(BlandButton.Get(), &m_homeBlur, {.from = img->color, .toAlpha = img->color.a, .duration = 0});
    }
    GameDb& db = PlayGameDb();
    // BeginMap is bounded by the length of BossPlace, not by MapCount, so the clamp keeps the
    // index valid for the palette and map lookups that follow.
    int m = std::clamp(BeginMap(db.UnlockedLevel, db.BossPlace), 0, Tuner::MapCount - 1);
    chooseBeginMap(m);
    db.targetMapID = m;
    // The begin map's level buttons are shrunk to nothing while home lies over them; CloseHomeAni
    // later runs this group's OpenButton.
    if (MapGroup* g = GroupOf(m))
        for (auto& b : g->Buttons)
            if (b) b->transform.localScale = {0, 0, 0};
    co_await WaitSeconds(0.1f);
    auto drop = [this](size_t i, float seconds) {
        if (i >= TitleText.size() || !TitleText[i] || i >= m_titleHiddenY.size()) return;
        // The target comes from the recorded height, not the current one: a part recorded at y 18
        // lands at 5 wherever it is when the drop starts.
        Tween::MoveY(TitleText[i].Get(), m_titleHiddenY[i] - kTitleDrop, {.duration = seconds, .ease = Ease::OutBack});
    };
    drop(0, 0.5f);
    if (GameObject* t = TapText.Get()) Tween::MoveY(t, kTapTextRestY, {.duration = 0.4f, .ease = Ease::OutBack});
    if (GameObject* e = EndlessButton.Get()) Tween::MoveY(e, kEndlessButtonRestY, {.duration = 0.45f, .ease = Ease::OutBack});
    // Stopping first keeps a single pulse running; two would tween the same scale and alpha
    // against each other.
    StopRoutine("TapTextAni");
    StartRoutine("TapTextAni", TapTextAni());
    co_await WaitSeconds(0.05f);
    drop(1, 0.5f);
    co_await WaitSeconds(0.05f);
    drop(2, 0.5f);
    co_await WaitSeconds(0.5f);
    GameScene::changing = false;
}

// Puts one map in place without any animation: target index, background, icon colours, root
// position, then the neighbours' button groups and finally the menu's OpenMap. An index outside
// 0..MapCount - 1 changes nothing but the log; a map missing from the scene's list still gets its
// target index and background.
void NoBlurCanvus::chooseBeginMap(int mapID) {
    if (mapID < 0 || mapID >= Tuner::MapCount) {
        Log::Warning("[NoBlurCanvus] chooseBeginMap: no map " + std::to_string(mapID));
        return;
    }
    PlayGameDb().targetMapID = mapID;
    LevelMenu* menu = LevelMenu::instance;
    if (menu && menu->Bg2) menu->DressBackground(menu->Bg2->GetComponent<Image>(), mapID, 1);
    GameScene* view = GameScene::instance;
    if (!view || mapID >= static_cast<int>(view->maps.size())) return;
    GameObject* root = view->maps[static_cast<size_t>(mapID)].Get();
    if (root) root->transform.SetPosition({0, 0, 0});
    const auto& P = Tuner::UIColors[static_cast<size_t>(mapID)];
    for (auto& h : view->IconImage)
        if (auto* img = h ? h->GetComponent<Image>() : nullptr) img->color = P[0];
    for (auto& h : view->IconShadow)
        if (auto* img = h ? h->GetComponent<Image>() : nullptr) img->color = P[1];
    if (root) root->SetActive(true);
    for (int i = 0; i < static_cast<int>(view->maps.size()); ++i) {
        if (i == mapID) continue;
        MapGroup* g = GroupOf(i);
        GameObject* c = g ? g->ButtonGroup.Get() : nullptr;
        if (!c) continue;
        Vec3 p = c->transform.position();
        // Button groups of lower maps wait on the left and those of higher maps on the right, one
        // screen width from the centre at 100 layout units per world unit. A width of 1080 gives x
        // -10.8 or 10.8. The height is kept.
        float x = (i < mapID ? -1.f : 1.f) * Tuner::screenAspect / 100;
        c->transform.SetPosition({x, p.y, 0});
    }
    if (menu) menu->OpenMap(mapID);
}

// Has no end of its own and must be stopped by name. After a lead-in that fades the text to half
// alpha, each turn takes one second: half a second growing to 1.1 and alpha 0.7, half a second
// back. The waits equal the tween length, so each leg finishes before the next begins.
Routine NoBlurCanvus::TapTextAni() {
    GameObject* tap = TapText.Get();
    Text* text = TextOf(TapText);
    if (!tap || !text) co_return;
    const TweenDef leg{.duration = 0.5f, .ease = Ease::InOutSine};
    co_await WaitSeconds(0.5f);
    Tween::Fade(text, 0.5f, leg);
    co_await WaitSeconds(0.5f);
    for (;;) {
        Tween::Scale(tap, Vec3{1.1f, 1.1f, 1.1f}, leg);
        Tween::Fade(text, 0.7f, leg);
        co_await WaitSeconds(0.5f);
        Tween::Scale(tap, Vec3{1, 1, 1}, leg);
        Tween::Fade(text, 0.5f, leg);
        co_await WaitSeconds(0.5f);
    }
}

void NoBlurCanvus::CloseHome() {
    if (GameScene::changing) return;
    PlayClick();
    // The status changes before the animation has run, so code that reads it must also look at
    // changing and inMap to know whether the map is ready, as MapScreenBot::MapStep does.
    if (GameScene* view = GameScene::instance) view->SceneStatus = GameScene::StayInScene::Map;
    PlayGameDb().clickTapToStart += 1;
    // The routine is stopped before its tweens are killed, otherwise it could start another leg
    // afterwards. Two kills are needed because the scale runs on the tap object and the fade on
    // the object of its text, which may be a child.
    StopRoutine("TapTextAni");
    if (GameObject* t = TapText.Get()) Tween::Kill(t);
    if (Text* text = TextOf(TapText)) Tween::Kill(text->gameObject());
    LeftRightButtonIn();
    StartRoutine("CloseHomeAni", CloseHomeAni());
}

Routine NoBlurCanvus::CloseHomeAni() {
    if (LevelMenu* menu = LevelMenu::instance) menu->UnlockLevelAllCheck();
    RecolourVeils(PlayGameDb().targetMapID);
    GameScene::changing = true;
    co_await EndOfFrame();
    if (LiqueurCollection* c = LiqueurCollection::instance) c->collectionButtonRedDotCheck();
    HomeTextsAway();
    co_await WaitSeconds(0.1f);
    // The address of m_homeBlur is the home screen's owner token for both the tint and the blur.
    // Each is released separately, and with the same token it was taken with.
    Dimmer::Hide(BlandButton.Get(), &m_homeBlur, {.duration = 0.5f, .ease = Ease::Linear});
    Bland::Lower(&m_homeBlur);
    co_await WaitSeconds(0.3f);
    if (GameObject* ui = MapUIGroup()) {
        // Killing the running slide lets a quick change of direction start from the present
        // position, while the fixed target keeps the interface from drifting over repeated trips.
        Tween::Kill(ui);
        Tween::LocalMoveY(ui, m_mapUIHomeY - kMapUIHomeRise, {.duration = 0.3f, .ease = Ease::OutBack});
    }
    // Started without waiting for it, so the level buttons open alongside the interface's slide.
    if (MapGroup* g = GroupOf(PlayGameDb().targetMapID)) StartRoutine(g->OpenButton());
    co_await WaitSeconds(0.2f);
    if (CreateLevel* flow = CreateLevel::instance) flow->startButtonAni();
    // The waits of 0.3 and 0.2 seconds add up to the tint's 0.5 second fade, so the panel is
    // switched off once it has faded. It stays on if another owner still dims with it.
    if (GameObject* b = BlandButton.Get(); b && !Dimmer::HeldOn(b)) b->SetActive(false);
    // Left fully clear so that the next TapTextAni fades the text in from nothing.
    if (Text* text = TextOf(TapText)) text->color = {1, 1, 1, 0};
    GameScene::inMap = true;
    GameScene::changing = false;
    if (TzAd* ad = TechMgr::Ad()) ad->ShowBanner();
}

void NoBlurCanvus::OpenHome() {
    if (GameScene::changing) return;
    Log::Info("[NoBlurCanvus] OpenHome");
    PlayClick();
    if (GameScene* view = GameScene::instance) view->SceneStatus = GameScene::StayInScene::Home;
    StartRoutine("OpenHomeAni", OpenHomeAni());
    LeftRightButtonOut();
}

// The reverse of CloseHomeAni: the map interface and level buttons leave first, then tint and blur
// come in, then the texts drop. The lock lasts 0.2 + 0.2 + 0.05 + 0.05 + 0.5 = 1 second after the
// first frame's end, which is when the third title part lands.
Routine NoBlurCanvus::OpenHomeAni() {
    if (CreateLevel* flow = CreateLevel::instance) flow->stopButtonAni();
    GameScene::changing = true;
    co_await EndOfFrame();
    if (GameObject* ui = MapUIGroup()) {
        Tween::Kill(ui);
        Tween::LocalMoveY(ui, m_mapUIHomeY, {.duration = 0.3f, .ease = Ease::InBack});
    }
    if (MapGroup* g = GroupOf(PlayGameDb().targetMapID)) StartRoutine(g->CloseButton());
    co_await WaitSeconds(0.2f);
    GameScene::inMap = false;
    if (GameObject* b = BlandButton.Get()) {
        auto* img = b->GetComponent<Image>();
        // The fade starts from the panel's present colour, so reopening during a fade does not
        // jump; it ends at alpha 150/255, about 0.59.
        Dimmer::Show(b, &m_homeBlur,
                     {.from = img ? img->color : Color{0, 0, 0, 0}, .toAlpha = 150.f / 255.f, .duration = 0.5f,
                      .ease = Ease::Linear});
    }
    Bland::Raise(&m_homeBlur, kHomeBlurIterations);
    co_await WaitSeconds(0.2f);
    // HomeTextsAway switches these objects off when they have left, so they must be active again
    // before they drop.
    for (auto& h : TitleText)
        if (h) h->SetActive(true);
    if (GameObject* t = TapText.Get()) t->SetActive(true);
    auto drop = [this](size_t i) {
        if (i >= TitleText.size() || !TitleText[i] || i >= m_titleHiddenY.size()) return;
        // An exit tween may still be moving this part upwards; it is cancelled so that only the
        // drop moves it.
        Tween::Kill(TitleText[i].Get());
        Tween::MoveY(TitleText[i].Get(), m_titleHiddenY[i] - kTitleDrop, {.duration = 0.5f, .ease = Ease::OutBack});
    };
    drop(0);
    if (GameObject* t = TapText.Get()) {
        Tween::Kill(t);
        Tween::MoveY(t, kTapTextRestY, {.duration = 0.4f, .ease = Ease::OutBack});
    }
    if (GameObject* e = EndlessButton.Get()) {
        e->SetActive(true);
        Tween::Kill(e);
        Tween::MoveY(e, kEndlessButtonRestY, {.duration = 0.45f, .ease = Ease::OutBack});
    }
    StopRoutine("TapTextAni");
    StartRoutine("TapTextAni", TapTextAni());
    co_await WaitSeconds(0.05f);
    drop(1);
    co_await WaitSeconds(0.05f);
    drop(2);
    co_await WaitSeconds(0.5f);
    GameScene::changing = false;
}

void NoBlurCanvus::OpenOptionBoard() {
    if (OptionBoard* board = OptionBoard::instance) board->OpenBoard();
    else Log::Warning("[NoBlurCanvus] no options board in the scene");
}

// ---- The way into endless mode and back (docs/endless.md) ------------------------

void NoBlurCanvus::HomeTextsAway() {
    for (size_t i = 0; i < TitleText.size() && i < m_titleHiddenY.size(); ++i) {
        GameObject* t = TitleText[i].Get();
        if (!t) continue;
        TweenDef def{.duration = 0.4f, .ease = Ease::InBack};
        // All parts start together and take the same 0.4 seconds, so the end of the first one's
        // tween serves to switch off the whole title.
        if (i == 0)
            def.onComplete = [this] {
                for (auto& h : TitleText)
                    if (h) h->SetActive(false);
            };
        Tween::Kill(t);
        Tween::MoveY(t, m_titleHiddenY[i], def);
    }
    if (GameObject* t = TapText.Get()) {
        // The callback keeps a handle rather than the pointer and looks the object up again when
        // the slide ends, in case it is gone by then.
        Handle<GameObject> h(t);
        Tween::MoveY(t, kTapTextGoneY, {.duration = 0.4f, .ease = Ease::InBack, .onComplete = [h] {
                                           if (GameObject* o = h.Get()) o->SetActive(false);
                                       }});
    }
    HideEndlessButton();
}

void NoBlurCanvus::HideEndlessButton() {
    GameObject* e = EndlessButton.Get();
    if (!e) return;
    Handle<GameObject> h(e);
    Tween::Kill(e);
    Tween::MoveY(e, kEndlessButtonGoneY, {.duration = 0.4f, .ease = Ease::InBack, .onComplete = [h] {
                                              if (GameObject* o = h.Get()) o->SetActive(false);
                                          }});
}

// Unlike CloseHome, this leaves SceneStatus, the arrows and the map interface alone, and hands
// over to EnterEndless once the home screen has gone.
void NoBlurCanvus::OpenEndless() {
    if (GameScene::changing) return;
    PlayClick();
    StopRoutine("TapTextAni");
    if (GameObject* t = TapText.Get()) Tween::Kill(t);
    if (Text* text = TextOf(TapText)) Tween::Kill(text->gameObject());
    StartRoutine("OpenEndlessAni", OpenEndlessAni());
}

Routine NoBlurCanvus::OpenEndlessAni() {
    GameScene::changing = true;
    co_await EndOfFrame();
    HomeTextsAway();
    co_await WaitSeconds(0.1f);
    // The tint fades in 0.3 seconds here, matching the single wait before the panel is switched
    // off.
    Dimmer::Hide(BlandButton.Get(), &m_homeBlur, {.duration = 0.3f, .ease = Ease::Linear});
    Bland::Lower(&m_homeBlur);
    co_await WaitSeconds(0.3f);
    if (GameObject* b = BlandButton.Get(); b && !Dimmer::HeldOn(b)) b->SetActive(false);
    if (Text* text = TextOf(TapText)) text->color = {1, 1, 1, 0};
    // The lock is released before EnterEndless is called, so that call does not find this
    // transition still marked as running.
    GameScene::changing = false;
    if (GameScene* view = GameScene::instance) view->EnterEndless();
}

// Does not test GameScene::changing, unlike OpenHome, so it takes effect even during a transition.
// An opening already under way is stopped first, so that two copies of OpenHomeAni never run
// together from here.
void NoBlurCanvus::ReturnHome() {
    Log::Info("[NoBlurCanvus] ReturnHome");
    if (GameScene* view = GameScene::instance) view->SceneStatus = GameScene::StayInScene::Home;
    GameScene::inMap = false;
    LeftRightButtonOut();
    StopRoutine("OpenHomeAni");
    StartRoutine("OpenHomeAni", OpenHomeAni());
}
