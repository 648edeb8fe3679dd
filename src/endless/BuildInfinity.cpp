/*
 * Lays floors at the generator's own position and then raises that position, so the generator's
 * height is where the next floor goes. Start sets the run state and launches BuildFirst, which
 * lays the opening floors and hands over to BuildFloors. For each floor, BossAreaStep first
 * settles whether a boss area begins, continues or ends, then BuildOne picks the kind, places and
 * links the cup and adds edges, curtains, wind and darkness. Number runs last because the earlier
 * steps read floorText as the current floor's number.
 */
#include "endless/BuildInfinity.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/CupColorInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "levels/Tuner.h"
#include "levels/floorData.h"
#include "levels/levelData.h"
#include "play/DarkAreaBar.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/MovingCup.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/anim/Tween.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"

#include <algorithm>

using namespace eng;

namespace {
PlayerCup* CupOf(FloorData* fd) { return fd && fd->Cup ? fd->Cup->GetComponent<PlayerCup>() : nullptr; }
const std::vector<int> kDefaultRow{10, 30, 80, 120};
} // namespace

// ---- The rules ------------------------------------------------------------------

BuildInfinity::BossStart BuildInfinity::BossStartFor(int best) {
    // As an example, were S 20, a best score of 60 would give a start of 10 and a rest of 15.
    // BossAreaStep still builds floor 10 as an ordinary one, so the area opens on floor 11.
    const int S = Tuner::BossStartAt;
    if (best <= 24) return {S, S};
    if (best <= 49) return {S - 5, S};
    if (best <= 99) return {S - 10, S - 5};
    return {S - 15, S - 5};
}

// The upper bound of Random::Range is exclusive: the first two areas draw patterns 0 to 5, the
// next two 6 to 11, the two after that 12 to 17, and later ones draw from all 18.
int BuildInfinity::DecideBoss(int howManyBoss) {
    if (howManyBoss <= 1) return Random::Range(0, 6);
    if (howManyBoss <= 3) return Random::Range(6, 12);
    if (howManyBoss <= 5) return Random::Range(12, 18);
    return Random::Range(0, 18);
}

// The checks run in a fixed order: special cup, double floor, then plain or fast. A scripted
// random source must supply the draws in that order, including the first one, which is consumed
// even when F is still too low for a special cup.
int BuildInfinity::DecideLevel(int F, const std::vector<int>& rowIn, int best) {
    const std::vector<int>* row = &rowIn;
    if (row->size() < 4) {
        Log::Warning("[BuildInfinity] LevelUpPoint row of " + std::to_string(row->size()) +
                     " entries (4 needed); the default {10, 30, 80, 120} is used");
        row = &kDefaultRow;
    }
    const auto& L = *row;
    // With the default row, floors 30 to 80 can only get special kind 5, floors 81 to 120 get 5 or
    // 6, and floors from 121 on get 5 to 8.
    if (Random::Range(0, 100) < Tuner::SpecialCupRate && F >= L[1]) {
        if (F <= L[2]) return 5;
        return F > L[3] ? Random::Range(5, 9) : Random::Range(5, 7);
    }
    int rate = Tuner::DoubleFloorRate;
    // Below the player's best score, double floors (kind 3) are twice as likely.
    if (F < best) rate *= 2;
    if (Random::Range(0, 100) < rate) return 3;
    // The chance of kind 4 is F out of AllFastWheelFloor, so it grows with each floor and kind 2
    // no longer comes up once F reaches that value.
    return Random::Range(0, Tuner::AllFastWheelFloor) < F ? 4 : 2;
}

int BuildInfinity::NarrowRelief(int F, bool inBoss, int kind, int prev) {
    if (F <= Tuner::unleashTheEvilLevel && !inBoss && kind == 6 && (prev == 3 || prev == 4 || prev == 5)) return 2;
    return kind;
}

float BuildInfinity::SidewaysPlace(bool inBoss, const floorData* pf, bool windy, int kind) {
    // A fixed place from the pattern wins even over wind; the narrower windy ranges apply only
    // when the pattern leaves the place random.
    if (inBoss && pf && !pf->ifRandom) return pf->place;
    if (inBoss && windy) return static_cast<float>(kind == 6 ? Random::Range(-60, 61) : Random::Range(-70, 71));
    return static_cast<float>(Random::Range(-100, 101));
}

// The three rates are stacked end to end along the draw. With rates of 10, 20 and 20, a draw of 5
// gives 3, 25 gives 2, 45 gives 1, and 50 or more gives 0.
int BuildInfinity::FallValueForDraw(int r) {
    if (r < Tuner::DoubleNoFloorRate) return 3;
    if (r < Tuner::DoubleNoFloorRate + Tuner::LeftNoFloorRate) return 2;
    if (r < Tuner::DoubleNoFloorRate + Tuner::LeftNoFloorRate + Tuner::RightNoFloorRate) return 1;
    return 0;
}

// Dividing by 200 turns p into a share of half the free width, and dividing by 100 turns layout
// units into world units. On a screen 1080 wide with a cup of 200, p = 100 gives 4.4, which puts
// the cup's side exactly at the screen's edge.
float BuildInfinity::CupX(float p, float cupWidthLayout) { return p * (Tuner::screenAspect - cupWidthLayout) / 200 / 100; }

// ---- Start ------------------------------------------------------------------------

void BuildInfinity::Start() {
    GameDb& db = PlayGameDb();
    if (GameScene* view = GameScene::instance) {
        Look::SetText(view->TopLevelText.Get(), "SCORE: 0");
        Look::SetText(view->TopTryText.Get(), "BEST: " + std::to_string(db.endlessHighestScore));
    }
    instance = this;
    floorText = 1;
    // These flags are static and outlive a generator, so a run that ended inside a boss area would
    // otherwise pass its effects on to this one.
    ifDark = ifWind = ifEdge = false;
    // The schedule has to exist before BuildFirst reaches FirstFloorsGift.
    MakeGiftSchedule();
    StartRoutine("BuildFirst", BuildFirst());
    // Setting these after BuildFirst has been started is fine only because that routine waits for
    // the end of the frame before it does anything, and BossAreaStep first runs later still.
    const BossStart b = BossStartFor(db.endlessHighestScore);
    bossStartPlace = b.bossStartPlace;
    howManyRestFloor = b.howManyRestFloor;
}

void BuildInfinity::OnDestroy() {
    // A new run's generator may already have registered itself before the old one is destroyed;
    // the check keeps its pointer intact.
    if (instance == this) instance = nullptr;
}

// Returns null for a kind without a template or a failed load, and floorsBuilt then stays
// unchanged. Callers must handle null.
GameObject* BuildInfinity::Lay(int kind) {
    CreateLevelInfinity* flow = CreateLevelInfinity::instance;
    if (!flow || kind < 0 || kind >= static_cast<int>(flow->FloorPrefab.size())) {
        Log::Error("[BuildInfinity] no endless floor template for kind " + std::to_string(kind));
        return nullptr;
    }
    GameObject* o = SceneLoader::Instantiate(*gameObject()->world(), flow->FloorPrefab[static_cast<size_t>(kind)], gameObject());
    if (!o) return nullptr;
    // The floor is created under the generator to take its position, then moved up to the
    // generator's parent; left as a child it would climb along with the generator.
    o->SetParent(gameObject()->Parent(), true);
    o->SetSiblingIndex(1);
    floorsBuilt += 1;
    return o;
}

Routine BuildInfinity::BuildFirst() {
    co_await EndOfFrame();
    // The start floor: colour (255, 90, 90) set directly, the cycle does not advance.
    if (GameObject* first = Lay(0)) {
        auto* fd = first->GetComponent<FloorData>();
        if (fd && fd->Cup) {
            cupList.push_back(fd->Cup);
            fd->Cup->transform.localPosition.x = 0;
        }
        if (fd) {
            fd->cupType = 0;
            Look::SetRgb(fd->CupImage.Get(), Color::Bytes(255, 90, 90));
            Look::SetText(fd->FloorText.Get(), "0");
            // Number is not called for the start floor, so floorText stays 1 and the next floor is
            // also numbered 1.
            fd->FloorPoint = floorText;
        }
        nowFloor = Handle<GameObject>(first);
    }
    transform().localPosition.y += kRise;

    for (int k = 0; k < 2; ++k) {
        GameObject* floor = Lay(2);
        if (!floor) continue;
        auto* fd = floor->GetComponent<FloorData>();
        PlayerCup* cup = CupOf(fd);
        if (fd && fd->Cup) {
            cupList.push_back(fd->Cup);
            fd->cupType = 2;
            fd->Cup->transform.localPosition.x = CupX(static_cast<float>(Random::Range(-100, 101)), cup ? cup->cupWidth : 200);
        }
        if (CupColorInfinity::instance) CupColorInfinity::instance->ColorTheCup(floor);
        if (auto* prev = nowFloor ? nowFloor->GetComponent<FloorData>() : nullptr)
            prev->nextCup = fd ? fd->Cup : Handle<GameObject>();
        nowFloor = Handle<GameObject>(floor);
        // This must come before Number, while floorText still holds this floor's own number, 2.
        if (k == 1) FirstFloorsGift(floor);
        transform().localPosition.y += kRise;
        Number(floor, 2);
    }
    co_await EndOfFrame();
    StartRoutine(BuildFloors(1));
}

Routine BuildInfinity::BuildFloors(int n) {
    for (int i = 0; i < n; ++i) {
        // The step runs before the wait, so the boss flags and bossCount are already set for the
        // floor that BuildOne lays at the end of the frame.
        BossAreaStep();
        co_await EndOfFrame();
        BuildOne(n, i);
    }
}

// Moves the boss-area state on by one floor. A rest lasts through the floor numbered
// bossStartPlace, and the area is entered on the first step where floorText is past it. That also
// covers a double floor whose two numbers jump over bossStartPlace.
void BuildInfinity::BossAreaStep() {
    if (floorText < bossStartPlace && !inBossArea) {
        ifDark = ifWind = ifEdge = false;
        return;
    }
    if (floorText == bossStartPlace || inBossArea) {
        // bossCount runs from the pattern's size minus 1 down to 0, so a six-floor pattern is
        // built from entry 5 to entry 0. The step that takes it to -1 closes the area, and the
        // floor built right after is an ordinary one.
        bossCount -= 1;
        if (bossCount < 0 && inBossArea) {
            // Each finished area shortens the rest by 5 until it is 5 or less: 20, 15, 10, 5, 5.
            if (howManyRestFloor > 5) howManyRestFloor -= 5;
            bossStartPlace = floorText + howManyRestFloor;
            ifDark = ifWind = ifEdge = false;
            inBossArea = false;
        }
        return;
    }
    if (Tuner::EndlessList.empty()) {
        Log::Warning("[BuildInfinity] no boss-area patterns: no boss area");
        bossStartPlace = floorText + howManyRestFloor;
        return;
    }
    bossStartPlace = floorText;
    inBossArea = true;
    // The clamp keeps the index valid when EndlessList holds fewer patterns than DecideBoss can
    // draw. howManyBoss is raised only afterwards, so the draw sees the number of earlier areas.
    bossType = std::clamp(DecideBoss(howManyBoss), 0, static_cast<int>(Tuner::EndlessList.size()) - 1);
    GameDb& db = PlayGameDb();
    if (static_cast<size_t>(bossType) < db.createBossCount.size()) db.createBossCount[static_cast<size_t>(bossType)] += 1;
    const levelData& pattern = Tuner::EndlessList[static_cast<size_t>(bossType)];
    ifDark = pattern.ifDark;
    ifWind = pattern.ifWind;
    ifEdge = pattern.ifEdge;
    bossCount = static_cast<int>(pattern.FloorList.size()) - 1;
    howManyBoss += 1;
    if (ifWind && static_cast<int>(TheWindZone.size()) < static_cast<int>(pattern.FloorList.size()))
        Log::Warning("[BuildInfinity] pattern " + std::to_string(bossType) + " has " +
                     std::to_string(pattern.FloorList.size()) + " windy floors but only " +
                     std::to_string(TheWindZone.size()) + " wind zones; the floors above them get none");
}

// Null outside a boss area or when bossCount has no entry; BuildOne then falls back to random
// choices. The pointer refers into Tuner::EndlessList and is not owned.
const floorData* BuildInfinity::PatternFloor() const {
    if (!inBossArea || bossType < 0 || static_cast<size_t>(bossType) >= Tuner::EndlessList.size()) return nullptr;
    const auto& list = Tuner::EndlessList[static_cast<size_t>(bossType)].FloorList;
    if (bossCount < 0 || static_cast<size_t>(bossCount) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(bossCount)];
}

void BuildInfinity::BuildOne(int n, int i) {
    giftPlaced = false;
    GameDb& db = PlayGameDb();
    const floorData* pf = PatternFloor();
    const int F = floorText;
    int kind;
    if (pf && !pf->ifRandomFloorType) {
        kind = pf->FloorType;
    } else {
        static const std::vector<int> none;
        // A negative test group counts as 0, and one beyond the table passes an empty row, which
        // DecideLevel replaces with its default.
        const size_t t = static_cast<size_t>(std::max(0, db.endlessABTestType1));
        kind = DecideLevel(F, t < db.LevelUpPoint.size() ? db.LevelUpPoint[t] : none, db.endlessHighestScore);
    }
    kind = NarrowRelief(F, inBossArea, kind, prevCupType);

    GameObject* floor = Lay(kind);
    if (!floor) {
        // The number is used up but the generator does not rise, so the next floor takes this
        // height and the tower has no gap.
        floorText += 1;
        return;
    }
    auto* fd = floor->GetComponent<FloorData>();
    PlayerCup* cup = CupOf(fd);
    GameObject* cupObj = fd ? fd->Cup.Get() : nullptr;
    const float w = cup ? cup->cupWidth : 200;
    if (cupObj) cupList.push_back(Handle<GameObject>(cupObj));
    if (fd) fd->cupType = kind;
    if (cup) {
        cup->ifDark = ifDark;
        cup->ifWind = ifWind;
        cup->ifEdge = ifEdge;
    }
    if (CupColorInfinity::instance) CupColorInfinity::instance->ColorTheCup(floor);
    // nowFloor still means the floor below here, so this link must be made before nowFloor is
    // replaced.
    if (auto* prev = nowFloor ? nowFloor->GetComponent<FloorData>() : nullptr) prev->nextCup = Handle<GameObject>(cupObj);
    nowFloor = Handle<GameObject>(floor);

    if (inBossArea && cup) {
        cup->inBoss = true;
        cup->bossType = bossType;
    }

    const float p = SidewaysPlace(inBossArea, pf, ifWind, kind);
    if (cupObj) cupObj->transform.localPosition.x = CupX(p, w);

    // The ride's landing floor: the sixth of 8, the twenty-second of 24.
    if ((n == Tuner::flyFloor && i == Tuner::flyFloor - 3) || (n == Tuner::rocketFloor && i == Tuner::rocketFloor - 3)) {
        if (GlassBallInfinity* ball = GlassBallInfinity::instance) {
            if (cupObj) cupObj->transform.localPosition.x = ball->transform().localPosition.x;
            // Taken before the generator rises, so it is the world height of this very floor.
            ball->BuildPointY = transform().position().y;
        }
        if (auto* mc = cupObj ? cupObj->GetComponent<MovingCup>() : nullptr) {
            // A cup that kept moving would slide away from the ball's column, so its tweens are
            // ended and its own motion is stopped.
            Tween::Kill(cupObj);
            mc->Stop = true;
        }
    }

    if (!inBossArea) PlaceGifts(floor, n, i);

    if (ifEdge && cup) {
        auto* slab = cup->Floor ? cup->Floor->GetComponent<Floor>() : nullptr;
        if (cup->Floor) cup->Floor->transform.localScale = {0.7f, 1, 1};
        cup->fallable = true;
        // Stays -1 until a choice is made; a pattern value outside 0 to 3 leaves the sides as the
        // template has them.
        int value = -1;
        if (!pf || pf->ifRandomFall) {
            // After a double floor, or on kind 5, both sides stay and no number is drawn.
            if (prevCupType == 3 || kind == 5) value = 0;
            else {
                cup->LeftRightFallableRate = Random::Range(0, 100);
                value = FallValueForDraw(cup->LeftRightFallableRate);
            }
        } else {
            value = pf->fallType;
        }
        if (value >= 0 && value <= 3) {
            cup->LeftRightFallable = value;
            // For example, 2 hides the left group and keeps the right one, while 3 hides both.
            const bool rightGone = value == 1 || value == 3, leftGone = value == 2 || value == 3;
            if (value != 0) {
                cup->ifLeftFalled = leftGone;
                cup->ifRightFalled = rightGone;
            }
            if (slab) {
                if (slab->LeftFallFloorGroup) slab->LeftFallFloorGroup->SetActive(!leftGone);
                if (slab->RightFallFloorGroup) slab->RightFallFloorGroup->SetActive(!rightGone);
            }
        }
    }

    if (kind == 8 && fd && fd->SpecialObj) {
        GameObject* curtain = fd->SpecialObj.Get();
        float q, k;
        if (inBossArea && pf) {
            q = pf->specialIfRandom ? static_cast<float>(Random::Range(-100, 101)) : pf->specialPlace;
            k = pf->nextFloor;
        } else {
            q = static_cast<float>(Random::Range(-100, 101));
            k = static_cast<float>(Random::Range(0, 2));
        }
        curtain->transform.localPosition.x = CupX(q, w);
        // k = 0 puts the curtain 1.5 units up and k = 1 puts it at 6.9, exactly one floor height
        // (5.4) higher. The position is set before the curtain leaves its floor, since it is local
        // to it.
        curtain->transform.localPosition.y = (k * 540 + 150) / 100;
        curtain->SetParent(gameObject()->Parent(), true);
        curtain->SetSiblingIndex(99);
    }

    if (ifWind) {
        // The count runs down, so the first windy floor uses the highest zone index. A floor
        // without a zone is simply skipped.
        if (bossCount >= 0 && static_cast<size_t>(bossCount) < TheWindZone.size() && TheWindZone[static_cast<size_t>(bossCount)]) {
            GameObject* zone = TheWindZone[static_cast<size_t>(bossCount)].Get();
            zone->SetActive(true);
            zone->transform.SetPosition(floor->transform.position());
        }
    }

    transform().localPosition.y += kRise;
    // Kind 3 is two floors high, so the generator rises 10.8 in total.
    if (kind == 3) transform().localPosition.y += kRise;

    // bossCount equals the last index only on the area's first floor, so the darkness is set up
    // once per area. The generator has already risen, so DarkArea is placed at the height of the
    // next floor.
    if (ifDark && inBossArea && bossType >= 0 && static_cast<size_t>(bossType) < Tuner::EndlessList.size() &&
        bossCount == static_cast<int>(Tuner::EndlessList[static_cast<size_t>(bossType)].FloorList.size()) - 1) {
        if (DarkArea) {
            DarkArea->transform.SetPosition(transform().position());
            for (auto& img : DarkAreaImage)
                if (img) img->SetActive(true);
        }
        DarkAreaBar::darkAreaExist = true;
        DarkAreaBar::fading = false;
        for (size_t k = 0; k < DarkAreaImage.size() && k < 3; ++k)
            Look::SetAlpha(DarkAreaImage[k].Get(), k < 2 ? 245.f / 255.f : 1.f);
    }

    Number(floor, kind);
}

void BuildInfinity::Number(GameObject* floor, int kind) {
    auto* fd = floor ? floor->GetComponent<FloorData>() : nullptr;
    if (fd) {
        Look::SetText(fd->FloorText.Get(), std::to_string(floorText));
        fd->FloorPoint = floorText;
    }
    // A double floor takes two numbers: built at 41, it shows 41 and 42, moves the gift schedule
    // past 42 and leaves 43 for the next floor. FloorPoint keeps the lower number.
    if (kind == 3) {
        floorText += 1;
        if (fd) Look::SetText(fd->DoubleFloorText.Get(), std::to_string(floorText));
        GiftScheduleSkip(floorText);
    }
    floorText += 1;
    prevCupType = kind;
}

// The generator is a child of the same parent, so it shifts together with its floors and the next
// one still lands at the right height.
void BuildInfinity::Rebase(float dy) {
    GameObject* world = gameObject()->Parent();
    if (!world) return;
    for (GameObject* child : world->Children()) child->transform.localPosition.y -= dy;
    world->transform.localPosition.y += dy;
}
