// Map navigation: the change to the previous or next map, the way back from
// a locked map, the slide-in lock, the map-pass mark reset and the arrows.
#include "ui/NoBlurCanvus.h"

#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/EffecttRing.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "ui/LevelMenu.h"
#include "ui/MapGroup.h"

using namespace eng;

namespace {
bool ValidMap(int m) { return m >= 0 && m < Tuner::MapCount; }

GameObject* MapRoot(int m) {
    GameScene* view = GameScene::instance;
    if (!view || m < 0 || m >= static_cast<int>(view->maps.size())) return nullptr;
    return view->maps[static_cast<size_t>(m)].Get();
}

void SetStatus(GameScene::StayInScene s) {
    if (GameScene* view = GameScene::instance) view->SceneStatus = s;
}

/// The furthest unlocked map.
int UnlockedMap() { return Tuner::thisButtonGroup(PlayGameDb().UnlockedLevel); }

void SetBlockText(const Handle<GameObject>& block, int map) {
    if (!ValidMap(map)) return;
    if (Text* t = block ? block->GetComponentInChildren<Text>(true) : nullptr)
        t->text = std::string(Tuner::MapTitleText[static_cast<size_t>(map)]);
}
} // namespace

// Moves one map back. With map 2 the furthest unlocked, going from 4 to 3 only changes the lock
// overlay's title, from 3 to 2 clears the overlay, and from 2 to 1 pops up the title. On map 0, or
// during a change, nothing happens.
void NoBlurCanvus::MapDown() {
    GameDb& db = PlayGameDb();
    if (db.targetMapID < 1 || GameScene::changing) return;
    if (!ValidMap(db.targetMapID - 1)) {
        Log::Warning("[NoBlurCanvus] MapDown: map " + std::to_string(db.targetMapID) + " is not a map");
        return;
    }
    PlayClick();
    db.clickChangeMap += 1;
    db.targetMapID -= 1;
    int t = db.targetMapID, g = UnlockedMap();
    if (t == g) {
        // A title or lock routine still running would go on working the same text and board as
        // unLockMap, so both are stopped first.
        StopRoutine("changeMapText");
        StopRoutine("LockMap");
        StartRoutine("unLockMap", unLockMap());
        SetStatus(GameScene::StayInScene::Map);
    } else if (t > g) {
        SetBlockText(BlockText, t);
    } else {
        StopRoutine("changeMapText");
        StartRoutine("changeMapText", changeMapText());
    }
    FinishMapChange(t, t + 1, true);
}

// Mirror of MapDown. With map 2 the furthest unlocked, 1 to 2 pops up the title, 2 to 3 raises the
// lock overlay and 3 to 4 only changes its text. On the last map, MapCount - 1, nothing happens.
void NoBlurCanvus::MapUp() {
    GameDb& db = PlayGameDb();
    if (db.targetMapID > Tuner::MapCount - 2 || GameScene::changing) return;
    if (!ValidMap(db.targetMapID + 1)) {
        Log::Warning("[NoBlurCanvus] MapUp: map " + std::to_string(db.targetMapID) + " is not a map");
        return;
    }
    PlayClick();
    db.clickChangeMap += 1;
    db.targetMapID += 1;
    int t = db.targetMapID, g = UnlockedMap();
    if (t == g + 1) {
        StopRoutine("changeMapText");
        StopRoutine("unLockMap");
        StartRoutine("LockMap", LockMap());
        SetStatus(GameScene::StayInScene::LockedMap);
    } else if (t > g + 1) {
        SetBlockText(BlockText, t);
    } else {
        StopRoutine("changeMapText");
        StartRoutine("changeMapText", changeMapText());
    }
    FinishMapChange(t, t - 1, false);
}

// Jumps from a locked map straight to the furthest unlocked one, however many lie between: from
// map 5 with map 2 unlocked, 5 is closed and 2 slides in.
void NoBlurCanvus::MapToUnlockMap() {
    Log::Info("[NoBlurCanvus] MapToUnlockMap");
    PlayClick();
    GameDb& db = PlayGameDb();
    if (db.targetMapID < 1 || GameScene::changing) return;
    int old = db.targetMapID;
    db.targetMapID = UnlockedMap();
    StopRoutine("changeMapText");
    StopRoutine("LockMap");
    StartRoutine("unLockMap", unLockMap());
    SetStatus(GameScene::StayInScene::Map);
    FinishMapChange(db.targetMapID, old, true);
}

// Gives the level flow's two veils the map's colour at alpha 0, so they stay unseen until
// something raises their alpha.
void NoBlurCanvus::RecolourVeils(int mapIndex) {
    CreateLevel* flow = CreateLevel::instance;
    if (!flow || !ValidMap(mapIndex)) return;
    Color c = Tuner::UIColors[static_cast<size_t>(mapIndex)][12];
    c.a = 0;
    for (GameObject* veil : {flow->WhiteImage.Get(), flow->LevelBlock.Get()})
        if (auto* img = veil ? veil->GetComponent<Image>() : nullptr) img->color = c;
}

// Common end of the map changes; targetMapID must already be t, because the arrow check reads it.
// arrived runs when the slide ends, or at once when the scene has no root for t, in which case
// InAnimation is not started and the lock is not taken.
void NoBlurCanvus::FinishMapChange(int t, int closing, bool toLeft, std::function<void()> arrived) {
    RecolourVeils(t);
    GameObject* root = MapRoot(t);
    if (root) root->SetActive(true);
    LeftRightButtonCheck();
    if (LevelMenu* menu = LevelMenu::instance) {
        menu->OpenMap(t);
        menu->CloseMap(closing, toLeft);
    }
    if (!root) {
        if (arrived) arrived();
        return;
    }
    StartRoutine(InAnimation(root));
    Tween::MoveX(root, 0, {.duration = changeSpeed, .ease = Ease::InOutSine, .onComplete = std::move(arrived)});
}

// Holds GameScene::changing for about 0.3 seconds while the new map slides in, and after 0.2 of
// them starts fading the icons to its palette. The fade takes 0.3 seconds, so it runs on a little
// after the lock is released.
Routine NoBlurCanvus::InAnimation(GameObject* Map) {
    GameScene::changing = true;
    // The map may be destroyed during the waits; the recolouring is then skipped, but the lock is
    // still released.
    Handle<GameObject> map(Map);
    co_await EndOfFrame();
    co_await WaitSeconds(0.2f);
    MapGroup* g = map ? map->GetComponent<MapGroup>() : nullptr;
    GameScene* view = GameScene::instance;
    if (g && view && ValidMap(g->GroupId)) {
        const auto& P = Tuner::UIColors[static_cast<size_t>(g->GroupId)];
        const TweenDef def{.duration = 0.3f, .ease = Ease::InOutSine};
        for (auto& h : view->IconImage)
            if (auto* img = h ? h->GetComponent<Image>() : nullptr) Tween::ToColor(img, P[0], def);
        for (auto& h : view->IconShadow)
            if (auto* img = h ? h->GetComponent<Image>() : nullptr) Tween::ToColor(img, P[1], def);
    }
    co_await WaitSeconds(0.1f);
    GameScene::changing = false;
}

Routine NoBlurCanvus::OutAnimation(GameObject* Map) {
    GameScene::changing = true;
    Handle<GameObject> map(Map);
    co_await WaitSeconds(0.3f);
    MapButtonReset(map.Get());
    GameScene::changing = false;
}

void NoBlurCanvus::MapButtonReset(GameObject* map) {
    MapGroup* g = map ? map->GetComponent<MapGroup>() : nullptr;
    if (!g) return;
    for (auto& h : g->Buttons) {
        GameObject* b = h.Get();
        if (!b) continue;
        if (Text* label = b->GetComponentInChildren<Text>(true)) label->gameObject()->transform.localScale = {1, 1, 1};
        // The map pass leaves a ring (an EffecttRing) under the button.
        for (EffecttRing* ring : b->GetComponentsInChildren<EffecttRing>(true)) b->world()->Destroy(ring->gameObject());
    }
}

// ---- Arrows -------------------------------------------------------------------

float NoBlurCanvus::ArrowInX(int side, float screenAspect) { return (side == 0 ? -1.f : 1.f) * screenAspect / 200; }

// A screenAspect of 1080 gives 5.4 for an arrow in place and 7.4 for one put away, negated for
// side 0, the left one.
float NoBlurCanvus::ArrowOutX(int side, float screenAspect) {
    // Half the screen width plus 200 layout units, whatever the screen: an
    // arrow is never wider than that margin.
    return (side == 0 ? -1.f : 1.f) * (screenAspect + 400) / 200;
}

// side is 0 for left and 1 for right; a list too short for it is ignored. An arrow coming in is
// activated before it moves, one going out is switched off only when its slide has ended.
void NoBlurCanvus::MoveArrow(int side, bool in) {
    if (side >= static_cast<int>(LeftRightButton.size())) return;
    GameObject* arrow = LeftRightButton[static_cast<size_t>(side)].Get();
    if (!arrow) return;
    // A slide out still running would switch off an arrow that comes back in.
    Tween::Kill(arrow);
    if (in) {
        arrow->SetActive(true);
        Tween::MoveX(arrow, ArrowInX(side, Tuner::screenAspect), {.duration = 0.3f, .ease = Ease::InOutSine});
        return;
    }
    Handle<GameObject> h(arrow);
    Tween::MoveX(arrow, ArrowOutX(side, Tuner::screenAspect),
                 {.duration = 0.3f, .ease = Ease::InOutSine, .onComplete = [h] {
                      if (GameObject* o = h.Get()) o->SetActive(false);
                  }});
}

// Only brings arrows in; one that has no map on its side is left as it is. With five entries in
// BossPlace, map 4 gets no right arrow.
void NoBlurCanvus::LeftRightButtonIn() {
    GameDb& db = PlayGameDb();
    if (db.targetMapID != 0) MoveArrow(0, true);
    if (db.targetMapID + 1 != static_cast<int>(db.BossPlace.size())) MoveArrow(1, true);
}

void NoBlurCanvus::LeftRightButtonOut() {
    MoveArrow(0, false);
    MoveArrow(1, false);
}

// Unlike LeftRightButtonIn this also sends out an arrow whose side has run out of maps, as happens
// on reaching the first or last one.
void NoBlurCanvus::LeftRightButtonCheck() {
    GameDb& db = PlayGameDb();
    MoveArrow(0, db.targetMapID != 0);
    MoveArrow(1, db.targetMapID + 1 != static_cast<int>(db.BossPlace.size()));
}
