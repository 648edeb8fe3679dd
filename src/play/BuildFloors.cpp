/*
 * Builds the level's tower from its floor list, bottom to top, a few floors at a time. BuildFirst
 * lays entry 0 and starts BuildFloor, which hands each further entry to LayBody and the last one
 * to LayTop. The builder's own transform marks the height of the next floor and rises after each
 * one laid, while nowFloorCount holds the next list index. nowFloor remembers the latest floor so
 * that its nextCup can be linked to the cup above. Laid objects are also tracked in order, and
 * Update switches them off once they have scrolled out below.
 */
#include "play/BuildFloors.h"
#include "core/Look.h"

#include "levels/FloorKind.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/CupColor.h"
#include "play/DarkAreaBar.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "core/GameScene.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "platform/ui/Screen.h"

#include <algorithm>

using namespace eng;

namespace {
// Null when the floor, its FloorData, the cup object or its PlayerCup is missing; callers then
// fall back to a cup width of 200.
PlayerCup* CupOf(GameObject* floor) {
    auto* fd = floor ? floor->GetComponent<FloorData>() : nullptr;
    return fd && fd->Cup ? fd->Cup->GetComponent<PlayerCup>() : nullptr;
}
// Adds 1 because the range excludes its upper end: Draw(0, 1) gives 0 or 1.
int Draw(int lo, int hiInclusive) { return Random::Range(lo, hiInclusive + 1); }
const TemplateRef& Pick(const std::vector<TemplateRef>& list, int index, const char* what) {
    // Static because the function returns a reference, which must stay valid after a failed
    // lookup.
    static const TemplateRef none;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Error(std::string("BuildFloors: no ") + what + " template " + std::to_string(index));
        return none;
    }
    return list[static_cast<size_t>(index)];
}
} // namespace

// p runs from -100 (far left) through 0 (centre) to 100 (far right), measured over the width the
// cup leaves free. With 300 layout units free, p = 100 gives 100 * 300 / 200 = 150 layout units,
// or 1.5 world units.
float BuildFloors::CupX(float p, float cupWidthLayout) { return p * (Tuner::screenAspect - cupWidthLayout) / 200 / 100; }

// The rates are stacked as bands over one draw of 0..99. With rates of 10 for both, 20 for left
// and 20 for right, draws 0..9 give 3, 10..29 give 2, 30..49 give 1 and the rest 0. The order of
// the tests must match the order of the sums.
int BuildFloors::FallValueForDraw(int r) {
    if (r < Tuner::DoubleNoFloorRate) return 3;
    if (r < Tuner::DoubleNoFloorRate + Tuner::LeftNoFloorRate) return 2;
    if (r < Tuner::DoubleNoFloorRate + Tuner::LeftNoFloorRate + Tuner::RightNoFloorRate) return 1;
    return 0;
}

// Collects each template name once, by the same choices LayBody and LayTop make, so a change in
// how they pick templates must be repeated here. Unlike Pick, it skips a bad index without
// logging.
std::vector<std::string> BuildFloors::TemplatesOf(const levelData& L, const CreateLevel& flow) {
    std::vector<std::string> names;
    auto add = [&](const std::vector<TemplateRef>& list, int index) {
        if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)]) return;
        const std::string& name = list[static_cast<size_t>(index)].name;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    add(flow.FloorPrefab, 0);
    const int count = static_cast<int>(L.FloorList.size());
    bool wind = L.ifWind;
    // The first and last entries are left out because their own FloorType is not used: the first
    // floor takes template 0 and the last the end or cocktail floor.
    for (int i = 1; i < count - 1; ++i) {
        add(flow.FloorPrefab, L.FloorList[static_cast<size_t>(i)].FloorType);
        wind = wind || L.FloorList[static_cast<size_t>(i)].ifWind;
    }
    if (L.isBoss) add(flow.CocktailFloorPrefab, L.cocktailType);
    else add(flow.FloorPrefab, FloorKind::Level::End);
    // Both directions are listed, as the side may be decided by a draw only when the floor is
    // laid.
    if (wind) {
        add(flow.WindZone, 0);
        add(flow.WindZone, 1);
    }
    return names;
}

void BuildFloors::Start() {
    instance = this;
    // Entry 0 belongs to BuildFirst, so BuildFloor begins at index 1.
    nowFloorCount = 1;
}

float BuildFloors::PassedBelowY() {
    // Half the reference height in world units, below a view centred on y = 0; the extra rises and
    // 1.5 units keep objects on until they are well out of sight.
    const float screenBottom = -Screen::kReferenceHeight / Screen::kLayoutPerWorld / 2;
    return screenBottom - 2 * kRise - 1.5f;
}

// Call it in laying order: Update stops at the first object still in view and would miss a lower
// one tracked later.
void BuildFloors::Track(GameObject* laid) {
    if (laid) m_onLaid.emplace_back(laid);
}

void BuildFloors::Update() {
    // Laid bottom to top and scrolled together: stop at the first one still in view.
    const float below = PassedBelowY();
    // No increment here: erasing moves the next object into slot i, and only an object that is
    // kept steps past it.
    for (size_t i = 0; i < m_onLaid.size();) {
        GameObject* o = m_onLaid[i].Get();
        if (o && o->transform.position().y >= below) return;
        // The clean-up trigger takes the cup off the list first; greying walks it.
        auto* fd = o ? o->GetComponent<FloorData>() : nullptr;
        if (fd && fd->Cup && std::find(cupList.begin(), cupList.end(), fd->Cup) != cupList.end()) {
            ++i;
            continue;
        }
        // Hidden, not destroyed. A handle whose object is already gone is simply dropped from the
        // list.
        if (o) o->SetActive(false);
        m_onLaid.erase(m_onLaid.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void BuildFloors::OnDestroy() {
    // A newer builder may have taken the slot already; its pointer must survive this one's end.
    if (instance == this) instance = nullptr;
}

// The object is created under the builder to take its current height, then moved to the builder's
// parent, so that later rises of the builder do not carry it along. Returns null when nothing
// could be created.
GameObject* BuildFloors::Lay(const TemplateRef& ref, int siblingIndex) {
    World& w = *gameObject()->world();
    GameObject* o = SceneLoader::Instantiate(w, ref, gameObject());
    if (!o) return nullptr;
    o->SetParent(gameObject()->Parent(), true);
    o->SetSiblingIndex(siblingIndex);
    return o;
}

Routine BuildFloors::BuildFirst() {
    co_await EndOfFrame();
    const levelData& L = PlayLevel();
    Look::SetText(SpecialText.Get(), L.specialName);
    int doubles = static_cast<int>(std::count_if(L.FloorList.begin(), L.FloorList.end(),
                                                 [](const floorData& f) { return f.FloorType == FloorKind::Level::DoubleFloor; }));
    // Counts the numbered floors between first and top, a double floor twice. Ten entries with two
    // doubles give 10 - 2 + 2 = 10: the first floor shows 11, and LayBody then counts from 10 down
    // to 1.
    floorText = static_cast<int>(L.FloorList.size()) - 2 + doubles;

    CreateLevel* flow = CreateLevel::instance;
    GameObject* first = flow ? Lay(Pick(flow->FloorPrefab, 0, "floor"), 0) : nullptr;
    if (first) {
        auto* fd = first->GetComponent<FloorData>();
        if (fd && fd->Cup) {
            cupList.push_back(fd->Cup);
            fd->Cup->transform.localPosition.x = 0;
        }
        if (fd) {
            fd->cupType = 0;
            Look::SetText(fd->FloorText.Get(), std::to_string(floorText + 1));
            fd->FloorPoint = floorText;
        }
        CupColor::ColorFirstOrLastCup(first, false);
        nowFloor = Handle<GameObject>(first);
        Track(first);
    }
    // Lifts the builder before any further floor is laid, or the second would land on the first.
    transform().localPosition.y += kRise;
    co_await EndOfFrame();
    StartRoutine(BuildFloor(3));
}

Routine BuildFloors::BuildFloor(int howManyFloor) {
    const levelData& L = PlayLevel();
    const int count = static_cast<int>(L.FloorList.size());
    // Fixed before the loop, because LayBody and LayTop advance nowFloorCount themselves. With six
    // entries, a first call for 3 lays 1, 2 and 3; the next lays 4 and the top, 5, and later calls
    // lay nothing.
    const int end = nowFloorCount + howManyFloor;
    for (int i = nowFloorCount; i < end && i < count; ++i) {
        if (i == count - 1) {
            LayTop(i);
            break;
        }
        LayBody(i);
    }
    co_await EndOfFrame();
}

void BuildFloors::LayTop(int i) {
    const levelData& L = PlayLevel();
    const floorData& F = L.FloorList[static_cast<size_t>(i)];
    CreateLevel* flow = CreateLevel::instance;
    if (!flow) return;
    const TemplateRef& ref = L.isBoss ? Pick(flow->CocktailFloorPrefab, L.cocktailType, "cocktail floor")
                                      : Pick(flow->FloorPrefab, FloorKind::Level::End, "floor");
    GameObject* top = Lay(ref, 0);
    // Advanced even if the top could not be created, so it is not tried again.
    nowFloorCount += 1;
    if (!top) return;
    Track(top);
    auto* fd = top->GetComponent<FloorData>();
    PlayerCup* cup = CupOf(top);
    if (fd && fd->Cup) {
        cupList.push_back(fd->Cup);
        float p = F.ifRandom ? static_cast<float>(Draw(-100, 100)) : F.place;
        fd->Cup->transform.localPosition.x = CupX(p, cup ? cup->cupWidth : 200);
    }
    CupColor::ColorFirstOrLastCup(top, true);
    // Link the floor below before nowFloor is replaced; without a cup on top it gets an empty
    // handle.
    if (auto* prev = nowFloor ? nowFloor->GetComponent<FloorData>() : nullptr) prev->nextCup = fd ? fd->Cup : Handle<GameObject>();
    nowFloor = Handle<GameObject>(top);
}

// Lays one floor between the first and the top, with its wind zone, cup, curtain, numbers, missing
// edges and dark start. The order matters: several steps read nowFloorCount, nowFloor or the
// builder's height before a later step changes them.
void BuildFloors::LayBody(int i) {
    const levelData& L = PlayLevel();
    const auto& list = L.FloorList;
    const floorData& F = list[static_cast<size_t>(i)];
    CreateLevel* flow = CreateLevel::instance;
    if (!flow) return;
    const bool wind = F.ifWind || L.ifWind;

    if (wind) {
        // Zigzag wins over a random side, and that over the floor's own setting. With zigzag, even
        // indices blow left and odd ones right. The result is kept in nowWindIsLeft, since the
        // cup's random place below depends on it.
        if (L.windZoneZigzag) nowWindIsLeft = i % 2 == 0;
        else if (F.ifRandomWind) nowWindIsLeft = Draw(0, 1) == 0;
        else nowWindIsLeft = F.windToLeft;
        if (GameObject* zone = Lay(Pick(flow->WindZone, nowWindIsLeft ? 0 : 1, "wind zone"), 99)) {
            windZoneList.push_back(Handle<GameObject>(zone));
            Track(zone);
        }
    }

    GameObject* floor = Lay(Pick(flow->FloorPrefab, F.FloorType, "floor"), 0);
    // A floor that fails is skipped in the count, but the height and floorText stay, so the next
    // one takes its place without a gap.
    if (!floor) {
        nowFloorCount += 1;
        return;
    }
    Track(floor);
    auto* fd = floor->GetComponent<FloorData>();
    PlayerCup* cup = CupOf(floor);
    GameObject* cupObj = fd ? fd->Cup.Get() : nullptr;
    const float w = cup ? cup->cupWidth : 200;

    if (cup) {
        bool darkBefore = false;
        // Looks only at floors below this one: with a dark start at index 3 in a dark level, cups
        // from index 4 on are dark, while 3 itself is dark only through its own ifDark.
        for (int k = 0; k < i; ++k) darkBefore = darkBefore || list[static_cast<size_t>(k)].darkStartplace;
        cup->ifDark = F.ifDark || (L.ifDark && darkBefore);
        cup->ifWind = wind;
        cup->ifEdge = F.ifEdge || L.ifEdge;
    }

    // True just for the first floor above the start, which carries the special text and image.
    // They become children of the cup before it is moved sideways below, so they move with it.
    if (nowFloorCount == 1 && cupObj) {
        const float s = Tuner::PlayerCupSize + GameScene::rubberBandingExtraSize;
        Vec3 c = cupObj->transform.position();
        if (SpecialText) {
            if (!Look::GetText(SpecialText.Get()).empty() && SpecialImage) SpecialImage->SetActive(true);
            SpecialText->transform.SetPosition({c.x, c.y + 3.4f, SpecialText->transform.position().z});
            SpecialText->transform.localScale = {1 / s, 1, 1};
            SpecialText->SetParent(cupObj, true);
        }
        if (SpecialImage) {
            SpecialImage->SetParent(cupObj, true);
            SpecialImage->transform.localScale = {1 / s, 1, 1};
            bool narrow = Look::GetText(SpecialText.Get()) == "Narrow Glass";
            SpecialImage->transform.SetPosition({(c.x + (narrow ? 0.6f : 1.1f)) / s, c.y + (narrow ? 2.6f : 2.f), c.z});
            SpecialImage->SetAsFirstSibling();
        }
    }

    if (cupObj) {
        cupList.push_back(Handle<GameObject>(cupObj));
        float p;
        if (!F.ifRandom) p = F.place;
        else if (wind) {
            // In wind, the random range leaves out the end the wind blows from. Wind to the left
            // gives -100..70, or -100..60 for a champagne floor; wind to the right mirrors this.
            int edge = F.FloorType == FloorKind::Level::Champagne ? 60 : 70;
            p = static_cast<float>(nowWindIsLeft ? Draw(-100, edge) : Draw(-edge, 100));
        } else p = static_cast<float>(Draw(-100, 100));
        cupObj->transform.localPosition.x = CupX(p, w);
    }

    // Not earlier: the test for the first floor above the start needs the old value.
    nowFloorCount += 1;
    CupColor::ColorTheCup(floor);
    if (auto* prev = nowFloor ? nowFloor->GetComponent<FloorData>() : nullptr) prev->nextCup = Handle<GameObject>(cupObj);
    nowFloor = Handle<GameObject>(floor);

    if (F.FloorType == FloorKind::Level::Curtain && fd && fd->SpecialObj) {
        GameObject* curtain = fd->SpecialObj.Get();
        int map = Tuner::thisButtonGroup(PlayGameDb().GameLevel);
        Look::SetRgb(curtain, Tuner::UIColors[static_cast<size_t>(map)][12]);
        float q = F.specialIfRandom ? static_cast<float>(Draw(-100, 100)) : F.specialPlace;
        // Position is set while the curtain still has its old parent, as these are local
        // coordinates; only then does it move to the tower's parent.
        curtain->transform.localPosition.x = CupX(q, w);
        curtain->transform.localPosition.y = (F.nextFloor * 540 + 150) / 100;
        curtain->SetParent(gameObject()->Parent(), true);
        curtain->SetSiblingIndex(99);
    }

    transform().localPosition.y += kRise;
    // A double floor is two storeys high, so it takes a second rise.
    if (F.FloorType == FloorKind::Level::DoubleFloor) transform().localPosition.y += kRise;

    // A double floor uses up two numbers: at floorText 7 it shows 7 and 6, and the next floor
    // shows 5.
    if (fd) {
        Look::SetText(fd->FloorText.Get(), std::to_string(floorText));
        floorText -= 1;
        if (F.FloorType == FloorKind::Level::DoubleFloor) {
            Look::SetText(fd->DoubleFloorText.Get(), std::to_string(floorText));
            floorText -= 1;
        }
    }

    if ((F.ifEdge || L.ifEdge) && cup) {
        if (auto* slab = cup->Floor ? cup->Floor->GetComponent<Floor>() : nullptr) slab->FitEdge(w);
        cup->fallable = true;
        int value;
        if (F.ifRandomFall) {
            // The draw itself is stored on the cup, apart from the fall value derived from it.
            cup->LeftRightFallableRate = Draw(0, 99);
            value = FallValueForDraw(cup->LeftRightFallableRate);
        } else value = F.fallType;
        auto* slab = cup->Floor ? cup->Floor->GetComponent<Floor>() : nullptr;
        auto show = [](const Handle<GameObject>& g, bool on) {
            if (g) g->SetActive(on);
        };
        // 1 removes the right edge, 2 the left, 3 both, and 0 shows both. Any other value leaves
        // the cup's flags and the slab as they were.
        if (value >= 0 && value <= 3) {
            cup->LeftRightFallable = value;
            bool rightGone = value == 1 || value == 3, leftGone = value == 2 || value == 3;
            if (value != 0) {
                cup->ifLeftFalled = leftGone;
                cup->ifRightFalled = rightGone;
            }
            if (slab) {
                show(slab->LeftFallFloorGroup, !leftGone);
                show(slab->RightFallFloorGroup, !rightGone);
            }
        }
    }

    if (L.ifDark && F.darkStartplace && cup) {
        if (GameScene::instance && GameScene::instance->FadeImage) GameScene::instance->FadeImage->SetActive(false);
        cup->levelDarkStartHere = true;
        // The builder has already risen by now, so the dark area starts at the height of the next
        // floor, in line with the cups marked dark above.
        if (DarkArea) DarkArea->transform.SetPosition(transform().position());
        // The overlay is off in the template: a level without a dark start
        // must not find it parked somewhere up its tower.
        for (auto& img : DarkAreaImage)
            if (img) img->SetActive(true);
        DarkAreaBar::darkAreaExist = true;
        DarkAreaBar::fading = false;
        // At most three images are set: the first two slightly see-through at 245/255, about 0.96,
        // and the third fully opaque.
        for (size_t k = 0; k < DarkAreaImage.size() && k < 3; ++k)
            Look::SetAlpha(DarkAreaImage[k].Get(), k < 2 ? 245.f / 255.f : 1.f);
    }
}
