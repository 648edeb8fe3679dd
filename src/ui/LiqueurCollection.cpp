/*
 * Runs the collection board from opening to closing and keeps the red badges in step with the
 * saved slot states. Each slot's state is an int in the shared database: 2 is already revealed, 1
 * is won but not yet revealed, and other values show the blank picture. Opening remembers the
 * current screen, slides the board in and checks the slots; each slot at 1 gets its own routine,
 * which pops the picture, stores 2 and recounts the badges. Closing slides the board out and
 * restores the remembered screen. Both directions hold GameScene::changing during the slide, so
 * neither can start inside the other.
 */
#include "ui/LiqueurCollection.h"
#include "core/Look.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAnalytics/TzAnalytics.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "core/Audios.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "ui/NoBlurCanvus.h"
#include "ui/PanelLook.h"

#include <algorithm>
#include <string>

using namespace eng;
using Status = GameScene::StayInScene;

namespace {
// An index outside the list gives null, so picture or button lists shorter than the slot loop are
// not read past their end.
GameObject* At(const std::vector<Handle<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}
void Clickable(GameObject* o, bool on) {
    if (auto* b = o ? o->GetComponent<Button>() : nullptr) b->interactable = on;
}
// Returns the database's own vector, so writes through it change the stored states. A shorter list
// is first padded with 0 up to Tuner::MapCount; a longer one is never cut.
std::vector<int>& Liqueurs() {
    auto& open = PanelLook::Db().LiqueurOpen;
    if (open.size() < Tuner::MapCount) open.resize(Tuner::MapCount, 0);
    return open;
}
} // namespace

void LiqueurCollection::Awake() {
    instance = this;
    if (!CollectionBoard) CollectionBoard = Handle<GameObject>(gameObject());
}

void LiqueurCollection::Start() {
    instance = this;
    // A board already opened before Start ran must stay visible, hence the m_open test.
    if (GameObject* board = Board(); board && !m_open) board->SetActive(false);
}

void LiqueurCollection::OnDestroy() {
    // Another instance may have taken over the pointer since; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

GameObject* LiqueurCollection::Board() const { return CollectionBoard ? CollectionBoard.Get() : gameObject(); }

void LiqueurCollection::showLiqueurCollection() {
    if (GameScene::changing) return;
    GameScene::changing = true;
    GameScene* view = GameScene::instance;
    // Status and inMap must be saved before the lines below overwrite them, because closing
    // restores from these copies.
    m_openedFrom = view ? view->SceneStatus : Status::Map;
    m_openedInMap = GameScene::inMap;
    m_open = true;
    if (view) view->SceneStatus = Status::Collection;
    PanelLook::PlaySfx(&Audios::ButtonClick);
    PanelLook::Db().intoCollectionTime += 1;
    GameScene::inMap = false;
    if (NoBlurCanvus* canvas = NoBlurCanvus::instance) canvas->LeftRightButtonOut();
    GameObject* board = Board();
    board->SetActive(true);
    Tween::MoveY(board, 1.5f, {.duration = 0.7f, .ease = Ease::OutBack, .onComplete = [] {
                                   if (TzBackdoor* backdoor = TechMgr::Backdoor()) backdoor->EnableKnob();
                                   GameScene::changing = false;
                               }});
    if (TzAnalytics* analytics = TechMgr::Analytics()) analytics->PostDataToServerIfOk();
    showLiqueurCheck();
}

void LiqueurCollection::showLiqueurCheck() {
    auto& open = Liqueurs();
    for (int t = 0; t < static_cast<int>(LiqueurButton.size()); ++t) {
        const int state = t < static_cast<int>(open.size()) ? open[static_cast<size_t>(t)] : 0;
        if (state == 2) {
            Clickable(At(LiqueurButton, t), true);
            Look::Show(At(LiqueurImage, t));
            Look::Show(At(BlankLiqueurImage, t), false);
        } else if (state == 1) {
            // Several unseen slots run their routines side by side, so their pictures pop
            // together.
            StartRoutine(openLiqueur(t));
        } else {
            Clickable(At(LiqueurButton, t), false);
            Look::Show(At(LiqueurImage, t), false);
            Look::Show(At(BlankLiqueurImage, t));
        }
    }
}

Routine LiqueurCollection::openLiqueur(int target) {
    // Zero scale lets the picture grow from nothing once it is switched on after the wait.
    if (GameObject* image = At(LiqueurImage, target)) image->transform.localScale = {0, 0, 0};
    Look::Show(At(BlankLiqueurImage, target), false);
    // The board's slide takes 0.7 s, so the pop starts just after it has settled.
    co_await WaitSeconds(0.8f);
    Clickable(At(LiqueurButton, target), true);
    if (GameObject* image = At(LiqueurImage, target)) {
        image->SetActive(true);
        Tween::Scale(image, 1.f, {.duration = 0.8f, .ease = Ease::OutElastic});
    }
    auto& open = Liqueurs();
    // Marked as seen only after the wait; until then the slot still counts towards the badges.
    if (target >= 0 && target < static_cast<int>(open.size())) open[static_cast<size_t>(target)] = 2;
    collectionButtonRedDotCheck();
}

void LiqueurCollection::closeLiqueurCollection() {
    if (GameScene::changing) return;
    if (!m_open) {
        Log::Info("[LiqueurCollection] closeLiqueurCollection: the board is not open");
        return;
    }
    GameScene::changing = true;
    PanelLook::PlaySfx(&Audios::ButtonClick);
    // The component may be gone when the slide ends. The handle detects that, and the callback
    // still releases the input lock.
    Handle<LiqueurCollection> self(this);
    Tween::MoveY(Board(), 25, {.duration = 0.7f, .ease = Ease::InBack, .onComplete = [self] {
                                   if (TzBackdoor* backdoor = TechMgr::Backdoor()) backdoor->DisableKnob();
                                   LiqueurCollection* c = self.Get();
                                   if (!c) {
                                       GameScene::changing = false;
                                       return;
                                   }
                                   // Cleared only here, so IsOpen stays true throughout the
                                   // closing slide.
                                   c->m_open = false;
                                   c->Board()->SetActive(false);
                                   GameScene::changing = false;
                                   // Back to the screen it was opened from; the
                                   // map (or a locked map) gets its arrows back.
                                   Status back = c->m_openedFrom;
                                   // Neither Collection nor Null is a screen to return to, so a
                                   // fallback is picked by GameOver.
                                   if (back == Status::Collection || back == Status::Null)
                                       back = GameScene::GameOver ? Status::Map : Status::Game;
                                   const bool onMap = back == Status::Map || back == Status::LockedMap;
                                   // Opened from Map, inMap becomes true and the arrows return;
                                   // opened from Game, it becomes false whatever was saved.
                                   if (onMap) GameScene::inMap = true;
                                   else GameScene::inMap = c->m_openedInMap && back != Status::Game;
                                   if (GameScene* view = GameScene::instance) view->SceneStatus = back;
                                   if (onMap)
                                       if (NoBlurCanvus* canvas = NoBlurCanvus::instance) canvas->LeftRightButtonIn();
                               }});
}

void LiqueurCollection::collectionButtonRedDotCheck() {
    GameScene* view = GameScene::instance;
    if (!view) return;
    const auto& open = Liqueurs();
    // Counts only slots at exactly 1. With two unseen slots, the first reveal leaves n = 1 and
    // pulses the badges; the second leaves 0 and shrinks them.
    const int n = static_cast<int>(std::count(open.begin(), open.end(), 1));
    std::vector<GameObject*> dots;
    for (auto& d : view->LiqueurRedDot) dots.push_back(d.Get());
    // A refresh replaces the pulse or shrink of the one before.
    for (GameObject* d : dots)
        if (d) Tween::Kill(d);
    if (n == 0) {
        // The callback outlives this call, so it keeps its own copy of the handles.
        std::vector<Handle<GameObject>> all = view->LiqueurRedDot;
        for (size_t i = 0; i < dots.size(); ++i) {
            if (!dots[i]) continue;
            TweenDef def{.duration = 0.3f, .ease = Ease::OutSine};
            if (i == 0)
                def.onComplete = [all] {
                    for (auto& d : all) Look::Show(d.Get(), false);
                };
            Tween::Scale(dots[i], 0.f, def);
        }
        return;
    }
    for (size_t i = 0; i < dots.size(); ++i) {
        GameObject* d = dots[i];
        if (!d) continue;
        Handle<GameObject> h(d);
        const Ease back = i == 0 ? Ease::OutSine : Ease::InSine;
        // Each badge swells to double size in 0.3 s, then settles to 1 over a second; the handle
        // is checked again in between.
        Tween::Scale(d, 2.f, {.duration = 0.3f, .ease = Ease::OutSine, .onComplete = [h, back] {
                                  if (GameObject* o = h.Get()) Tween::Scale(o, 1.f, {.duration = 1, .ease = back});
                              }});
        // An earlier count of zero may have hidden the badge.
        d->SetActive(true);
    }
    for (auto& t : view->LiqueurRedDotText) Look::SetText(t.Get(), std::to_string(n));
}
