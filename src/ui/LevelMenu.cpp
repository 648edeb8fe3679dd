/*
 * Runs the level map screen: swipes between maps, the look of level buttons, the opening and
 * closing of a map's scenery and the cross-fade behind it. OpenMap and CloseMap work on zero-based
 * map IDs and share the delayed switch-offs in m_pendingClose, so a map reopened in time stays up.
 * Scenery animations are registered by name and looked up when needed; opening or restarting a map
 * without one shows the scenery at rest. getOriginalData has to record scales and rotations before
 * anything moves the scenery, so both OpenMap and CloseMap call it first.
 */
#include "ui/LevelMenu.h"

#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "ui/MapGroup.h"
#include "ui/MapSceneryAni.h"
#include "ui/NoBlurCanvus.h"

#include <cmath>
#include <map>
#include <string>

using namespace eng;

namespace {
// Made on first call, so a registration may run before this file's own statics are set up.
std::map<std::string, LevelMenu::SceneryRoutine>& SceneryRoutines() {
    static std::map<std::string, LevelMenu::SceneryRoutine> routines;
    return routines;
}

bool ValidMap(int m) { return m >= 0 && m < Tuner::MapCount; }
// IDs count from 0 and names from 1: map 0 with "OpenAni" gives "Map1OpenAni".
std::string MapName(int m, const char* what) { return "Map" + std::to_string(m + 1) + what; }

// Null when there is no view, no such map, or no MapGroup on its root; callers skip the map then.
MapGroup* GroupOf(int m) {
    GameScene* view = GameScene::instance;
    if (!view || m < 0 || m >= static_cast<int>(view->maps.size())) return nullptr;
    GameObject* root = view->maps[static_cast<size_t>(m)].Get();
    return root ? root->GetComponent<MapGroup>() : nullptr;
}

void KillAndFade(GameObject* o) {
    if (!o) return;
    Tween::Kill(o);
    if (auto* img = o->GetComponent<Image>()) Tween::Fade(img, 0, {.duration = 0.3f, .ease = Ease::InOutSine});
}

/// Objects that the open routines switch on, and that a close puts out.
constexpr const char* kLights[] = {"Map1_Light", "", "Map3_LightImage", "", "Map5_LightImage", "", "", "", ""};
} // namespace

// Registering a name again replaces the earlier routine.
void LevelMenu::RegisterSceneryRoutine(const std::string& name, SceneryRoutine make) {
    SceneryRoutines()[name] = std::move(make);
}

// False tells the caller to show the scenery some other way. The routine runs under its registered
// name, which is how StopMapAni finds it again.
bool LevelMenu::StartSceneryRoutine(const std::string& name) {
    auto it = SceneryRoutines().find(name);
    if (it == SceneryRoutines().end()) {
        eng::Log::Info("[LevelMenu] no scenery routine " + name);
        return false;
    }
    StartRoutine(name, it->second(*this));
    return true;
}

void LevelMenu::Awake() { instance = this; }
void LevelMenu::OnDestroy() {
    // A newer menu may already have taken over the pointer, and this one's end must not clear it.
    if (instance == this) instance = nullptr;
}

void LevelMenu::Start() {
    getOriginalData();
    // A tenth of the screen height, though it is compared with a sideways distance: 1920 pixels
    // high gives 192.
    dragDistance = static_cast<float>((Screen::Height() * 10) / 100);
}

void LevelMenu::getOriginalData() {
    // Runs once. A second pass would append a second set of records and could take scales in the
    // middle of an animation for the originals.
    if (m_recorded) return;
    m_recorded = true;
    for (int m = 0; m < Tuner::MapCount; ++m) {
        auto& records = MapDataList(m);
        for (auto& h : MapAll(m)) {
            // An empty handle still gets a default record, so record k always belongs to object k;
            // CloseMap pairs them by index.
            MapObjOriginData d;
            if (GameObject* o = h.Get()) {
                d.originScale = o->transform.localScale;
                d.originRotation = {0, 0, o->transform.rotation()};
            }
            records.push_back(d);
        }
    }
    auto clouds = SceneryList(7, "Map8_Cloud");
    for (size_t i = 0; i < clouds.size() && i < CloudLocalPositionX.size(); ++i)
        CloudLocalPositionX[i] = clouds[i]->transform.localPosition.x;
}

// ---- Swipe ------------------------------------------------------------------

void LevelMenu::Update() { DetectSwipe(); }

// Follows one finger from press to release and changes the map on release. fp is where the press
// began and lp where it ended.
void LevelMenu::DetectSwipe() {
    if (!GameScene::inMap || GameScene::changing) {
        // A press that begins now was not seen: its release is no swipe.
        m_swipeFinger = -1;
        return;
    }
    if (Input::touchCount() != 1) return;
    Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
        fp = lp = {t.position.x, t.position.y, 0};
        m_swipeFinger = t.fingerId;
        return;
    }
    if (t.phase != TouchPhase::Ended) return;
    // The release counts only for the finger whose press was seen, and the finger is forgotten
    // either way, so one press gives at most one swipe.
    bool seen = m_swipeFinger == t.fingerId;
    m_swipeFinger = -1;
    if (!seen) return;
    lp = {t.position.x, t.position.y, 0};
    // The drag must be longer than the limit, and only x counts: with a limit of 192, a move from
    // 100 to 292 is ignored and one to 293 changes the map. Moving right goes a map down, moving
    // left a map up.
    if (std::fabs(lp.x - fp.x) <= dragDistance) return;
    GameDb& db = PlayGameDb();
    db.swapChangeMap += 1;
    // Only arrow presses count as clicks; the swipe takes back what a change adds.
    float clicks = db.clickChangeMap;
    if (NoBlurCanvus* canvas = NoBlurCanvus::instance) {
        if (lp.x > fp.x) canvas->MapDown();
        else canvas->MapUp();
    }
    db.clickChangeMap = clicks;
}

// ---- Button colours ---------------------------------------------------------

namespace {
struct ButtonPlace {
    MapGroup* group = nullptr;
    int index = -1;
};
// Finds the map group above a button and the button's place in it. The index stays -1 when the
// group doesn't list the button, and callers must test both.
ButtonPlace PlaceOf(GameObject* button) {
    ButtonPlace p;
    if (!button) return p;
    p.group = button->GetComponentInParent<MapGroup>();
    if (!p.group) return p;
    for (size_t i = 0; i < p.group->Buttons.size(); ++i)
        if (p.group->Buttons[i].Get() == button) p.index = static_cast<int>(i);
    return p;
}

void Colour(GameObject* button, bool boss, Color decorations, Color face, Color label) {
    if (boss)
        for (Image* img : button->GetComponentsInChildren<Image>(true)) img->color = decorations;
    // Comes after the pass over the child images, so the button's own image ends with the face
    // colour even if that pass reached it.
    if (auto* img = button->GetComponent<Image>()) img->color = face;
    if (Text* t = button->GetComponentInChildren<Text>(true)) t->color = label;
}
} // namespace

// Makes a level button pressable and colours it from its map's palette. The map is worked out from
// the button's parents, so the button must already sit under its MapGroup.
void LevelMenu::UnlockLevel(GameObject* levelButton) {
    ButtonPlace p = PlaceOf(levelButton);
    if (!p.group || p.index < 0) {
        Log::Warning("[LevelMenu] UnlockLevel: " + (levelButton ? levelButton->Path() : std::string("none")) +
                     " is not a level button of a map");
        return;
    }
    const auto& P = Tuner::UIColors[static_cast<size_t>(Tuner::thisButtonGroup(p.group->thisGroupNumber))];
    // The last button of a group is the boss: with 10 buttons that is index 9. It alone has its
    // decorations coloured too.
    bool boss = p.index + 1 == static_cast<int>(p.group->Buttons.size());
    if (auto* b = levelButton->GetComponent<Button>()) b->interactable = true;
    if (boss) Colour(levelButton, true, P[11], Color::White(), P[10]);
    else Colour(levelButton, false, {}, Color::White(), P[9]);
}

// The counterpart of UnlockLevel, with the same test for the button's place; the locked colours
// are the same on every map, so no palette is read.
void LevelMenu::LockLevel(GameObject* levelButton) {
    ButtonPlace p = PlaceOf(levelButton);
    if (!p.group || p.index < 0) {
        Log::Warning("[LevelMenu] LockLevel: " + (levelButton ? levelButton->Path() : std::string("none")) +
                     " is not a level button of a map");
        return;
    }
    bool boss = p.index + 1 == static_cast<int>(p.group->Buttons.size());
    if (auto* b = levelButton->GetComponent<Button>()) b->interactable = false;
    if (boss) Colour(levelButton, true, alphaBlack, alphaWhite, alphaWhite);
    else Colour(levelButton, false, {}, alphaWhite, alphaGray);
}

void LevelMenu::UnlockLevelAllCheck() {
    GameScene* view = GameScene::instance;
    if (!view) return;
    int unlocked = PlayGameDb().UnlockedLevel;
    for (size_t i = 0; i < view->ButtonGroup.size(); ++i) {
        MapGroup* g = GroupOf(static_cast<int>(i));
        if (!g) continue;
        for (size_t j = 0; j < g->Buttons.size(); ++j) {
            GameObject* b = g->Buttons[j].Get();
            if (!b) continue;
            // Button j stands for level thisGroupNumber + j. In a group starting at 10 with
            // UnlockedLevel 12, buttons 0 to 2 open and button 3, level 13, is locked.
            if (unlocked < g->thisGroupNumber + static_cast<int>(j)) LockLevel(b);
            else UnlockLevel(b);
        }
    }
}

// ---- Opening and closing ----------------------------------------------------

void LevelMenu::SetRecorded(GameObject* o, const MapObjOriginData& d) {
    o->transform.localScale = d.originScale;
    o->transform.SetRotation(d.originRotation.z);
}

void LevelMenu::OpenMap(int mapID) {
    if (!ValidMap(mapID)) {
        Log::Warning("[LevelMenu] OpenMap: no map " + std::to_string(mapID));
        return;
    }
    getOriginalData();
    // Back on a map that was just left: it stays up.
    Tween::Kill(m_pendingClose[static_cast<size_t>(mapID)]);
    m_pendingClose[static_cast<size_t>(mapID)] = {};
    // These maps have images whose starting colour is set here, before the opening routine begins.
    // If ShowSceneryAtRest runs instead, it raises the alpha of those in the map's list to 1.
    if (mapID == 2) {
        if (GameObject* o = Scenery(2, "Map3_DarkChair2"))
            if (auto* img = o->GetComponent<Image>()) img->color = Color::White();
        if (GameObject* o = Scenery(2, "Map3_LightBg")) {
            Tween::Kill(o);
            if (auto* img = o->GetComponent<Image>()) img->color = {1, 1, 1, 0};
        }
    } else if (mapID == 3) {
        if (GameObject* o = Scenery(3, "Map4_Mirrorhanger")) {
            Tween::Kill(o);
            if (auto* img = o->GetComponent<Image>()) img->color.a = 0.7f;
        }
    } else if (mapID == 4) {
        if (GameObject* o = Scenery(4, "Map5_LightBgImage")) {
            Tween::Kill(o);
            if (auto* img = o->GetComponent<Image>()) img->color = {1, 1, 1, 0};
        }
    }
    if (!StartSceneryRoutine(MapName(mapID, "OpenAni"))) ShowSceneryAtRest(mapID);
    if (MapGroup* g = GroupOf(mapID))
        if (GameObject* c = g->ButtonGroup.Get()) {
            // CloseMap leaves the buttons one screenAspect off to a side; they slide in from
            // wherever they are now.
            Tween::Kill(c);
            Tween::LocalMoveX(c, 0, {.duration = 0.3f, .ease = Ease::OutSine});
        }
}

// The still picture for a map without a routine: full scale and full alpha at once. mapID must be
// in range, which OpenMap and restartAni check beforehand.
void LevelMenu::ShowSceneryAtRest(int mapID) {
    auto& all = MapAll(mapID);
    for (auto& h : all) {
        GameObject* o = h.Get();
        if (!o) continue;
        // A fade left over from closing would go on lowering the alpha set below.
        Tween::Kill(o);
        o->transform.localScale = {1, 1, 1};
        if (auto* img = o->GetComponent<Image>()) img->color.a = 1;
    }
    // Must follow the loop above, which would set any cloud in the list back to scale 1.
    if (mapID == 7) {
        auto clouds = SceneryList(7, "Map8_Cloud");
        for (size_t i = 0; i < clouds.size() && i < CloudLocalScale.size(); ++i)
            clouds[i]->transform.localScale = {CloudLocalScale[i], CloudLocalScale[i], 1};
    }
    if (*kLights[mapID])
        if (GameObject* light = Scenery(mapID, kLights[mapID])) light->SetActive(true);
}

void LevelMenu::CloseMap(int mapID, bool toLeft) {
    if (!ValidMap(mapID)) return;
    getOriginalData();
    // Stopped before the fades start, since a routine still running could put new tweens on the
    // same objects.
    StopMapAni(mapID);
    if (GameScene* view = GameScene::instance; view && mapID < static_cast<int>(view->maps.size())) {
        Handle<GameObject> root = view->maps[static_cast<size_t>(mapID)];
        // Only one switch-off per map may be pending, or OpenMap could cancel the newer and miss
        // the older. The delay runs on the menu's own object, and the handle covers a root
        // destroyed in the meantime.
        Tween::Kill(m_pendingClose[static_cast<size_t>(mapID)]);
        m_pendingClose[static_cast<size_t>(mapID)] = Tween::DelayedCall(gameObject(), 0.3f, [root] {
            if (GameObject* r = root.Get()) r->SetActive(false);
        });
    }
    switch (mapID) {
    case 1: KillAndFade(Scenery(1, "Map2_Floor")); break;
    case 2:
        if (GameObject* o = Scenery(2, "Map3_LightImage")) o->SetActive(false);
        KillAndFade(Scenery(2, "Map3_Floor"));
        break;
    case 3: KillAndFade(Scenery(3, "Map4_Floor")); break;
    case 4:
        if (GameObject* o = Scenery(4, "Map5_LightImage")) o->SetActive(false);
        KillAndFade(Scenery(4, "Map5_Floor"));
        break;
    default: break;
    }
    // Map 1's swinging light stops first, so that the pass below still fades
    // it and puts it back on its record.
    if (mapID == 0) {
        for (const char* n : {"Map1_Light", "Map1_LightBg"})
            if (GameObject* o = Scenery(0, n)) {
                Tween::Kill(o);
                o->transform.SetRotation(0);
            }
        if (GameObject* o = Scenery(0, "Map1_Light")) o->SetActive(false);
    }
    auto& all = MapAll(mapID);
    auto& records = MapDataList(mapID);
    for (size_t k = 0; k < all.size(); ++k) {
        GameObject* o = all[k].Get();
        if (!o || k >= records.size()) continue;
        // Ends whatever animation still drives the object, so that only the fade below acts on it.
        Tween::Kill(o);
        MapObjOriginData d = records[k];
        if (auto* img = o->GetComponent<Image>()) {
            Handle<GameObject> h(o);
            // Scale and rotation go back only when the image has faded out, so the jump isn't
            // seen. An object without an image has no fade to wait for and is put back at once.
            Tween::Fade(img, 0, {.duration = 0.3f, .ease = Ease::InOutSine, .onComplete = [this, h, d] {
                                     if (GameObject* g = h.Get()) SetRecorded(g, d);
                                 }});
        } else {
            SetRecorded(o, d);
        }
    }
    // Takes the new map from the record's targetMapID, not from mapID, so the target has to be set
    // before CloseMap is called.
    changeBg();
    if (MapGroup* g = GroupOf(mapID))
        if (GameObject* c = g->ButtonGroup.Get()) {
            Tween::Kill(c);
            // With toLeft the buttons end at +screenAspect, otherwise at -screenAspect; x = 0 is
            // their place on an open map.
            Tween::LocalMoveX(c, toLeft ? Tuner::screenAspect : -Tuner::screenAspect,
                              {.duration = 0.3f, .ease = Ease::OutSine});
        }
}

void LevelMenu::DressBackground(Image* image, int mapID, float alpha) const {
    if (!image) return;
    // Maps 3 and 7 have a flat colour instead of a picture, so the sprite is cleared for them. The
    // others tint their sprite white, which leaves its colours unchanged.
    if (mapID == 3) {
        image->sprite.clear();
        image->color = {15.f / 255.f, 43.f / 255.f, 63.f / 255.f, alpha};
    } else if (mapID == 7) {
        image->sprite.clear();
        image->color = {39.f / 255.f, 51.f / 255.f, 29.f / 255.f, alpha};
    } else {
        image->sprite = ValidMap(mapID) ? MapBgSprite[static_cast<size_t>(mapID)] : std::string();
        image->color = {1, 1, 1, alpha};
    }
}

// Two images take turns: the inactive one is dressed for the target map and fades in over the one
// now shown, which is switched off only when it is fully covered.
void LevelMenu::changeBg() {
    GameObject* b1 = Bg1.Get();
    GameObject* b2 = Bg2.Get();
    if (!b1 || !b2) return;
    GameObject* in = b1->activeSelf() ? b2 : b1;
    GameObject* out = in == b1 ? b2 : b1;
    auto* img = in->GetComponent<Image>();
    if (!img) return;
    // An earlier fade still running would switch off the image coming in now.
    Tween::Kill(out);
    Tween::Kill(in);
    DressBackground(img, PlayGameDb().targetMapID, 0);
    in->SetActive(true);
    // Puts the incoming image directly above the outgoing one. If it comes from below, taking it
    // out shifts the other down by one: from 1 with the other at 3, index 3 is just above. From 5,
    // the index must be 3 + 1 = 4.
    in->SetSiblingIndex(out->SiblingIndex() + (in->SiblingIndex() < out->SiblingIndex() ? 0 : 1));
    m_currentBg = Handle<GameObject>(in);
    Handle<GameObject> hin(in), hout(out);
    Tween::Fade(img, 1, {.duration = 0.3f, .ease = Ease::InOutSine, .onComplete = [this, hout] {
                             GameObject* o = hout.Get();
                             // Another change may have brought this image back in before the fade
                             // ended; as the current one it must stay on.
                             if (o && o != m_currentBg.Get()) o->SetActive(false);
                         }});
}

// ---- Scenery routines ---------------------------------------------------------

void LevelMenu::PlayMapAni(int mapID) {
    if (!ValidMap(mapID)) return;
    StartSceneryRoutine(MapName(mapID, "Ani"));
}

// Stops both the idle and the opening routine by the names StartSceneryRoutine gave them, then the
// loops they left running.
void LevelMenu::StopMapAni(int mapID) {
    if (!ValidMap(mapID)) return;
    StopRoutine(MapName(mapID, "Ani"));
    StopRoutine(MapName(mapID, "OpenAni"));
    // The endless swings and drifts outlive their routine.
    MapSceneryAni::KillLoops(*this, mapID);
}

void LevelMenu::restartAni(int mapId) {
    if (!ValidMap(mapId)) return;
    // As in OpenMap, a map without its own routine falls back to the still scenery.
    if (!StartSceneryRoutine(MapName(mapId, "Restart"))) ShowSceneryAtRest(mapId);
}

// ---- Scenery lists ------------------------------------------------------------

std::vector<eng::Handle<eng::GameObject>>& LevelMenu::MapAll(int m) {
    static std::vector<eng::Handle<eng::GameObject>> none;
    std::vector<eng::Handle<eng::GameObject>>* all[] = {&Map1_All, &Map2_All, &Map3_All, &Map4_All, &Map5_All,
                                                        &Map6_All, &Map7_All, &Map8_All, &Map9_All};
    if (m < 0 || m >= 9) {
        none.clear();
        return none;
    }
    return *all[m];
}

// Parallel to MapAll: the same m gives the records for the same map's objects, in the same order.
std::vector<LevelMenu::MapObjOriginData>& LevelMenu::MapDataList(int m) {
    static std::vector<MapObjOriginData> none;
    std::vector<MapObjOriginData>* lists[] = {&MapDataList1, &MapDataList2, &MapDataList3, &MapDataList4, &MapDataList5,
                                              &MapDataList6, &MapDataList7, &MapDataList8, &MapDataList9};
    if (m < 0 || m >= 9) {
        none.clear();
        return none;
    }
    return *lists[m];
}

eng::GameObject* LevelMenu::Scenery(int m, std::string_view name) const {
    if (m < 0 || m >= 9) return nullptr;
    eng::GameObject* root = SceneryRoot[static_cast<size_t>(m)].Get();
    if (!root) return nullptr;
    // The root itself can be the object asked for, so it is compared before the search below it.
    if (root->name == name) return root;
    return root->FindDeep(name);
}

// Direct children only, in their order, which the cloud arrays rely on by index. A missing list
// gives an empty result, so callers can loop without a test.
std::vector<eng::GameObject*> LevelMenu::SceneryList(int m, std::string_view name) const {
    std::vector<eng::GameObject*> out;
    if (eng::GameObject* list = Scenery(m, name))
        for (eng::GameObject* c : list->Children()) out.push_back(c);
    return out;
}
