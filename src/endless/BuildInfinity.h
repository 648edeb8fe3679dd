#pragma once
// The endless floor generator: builds the tower one floor per
// frame, a few floors ahead of the ball. It numbers the floors, draws each
// floor's kind with chances that grow with the floor number, inserts boss
// areas copied from the 18 patterns of Tuner::EndlessList with shrinking
// rests between them, places each cup sideways, prepares a ride's landing
// floor, and edges, curtains and wind zones of the boss areas.
//
// The rules that draw numbers are static and pure (BossStartFor, DecideBoss,
// DecideLevel, NarrowRelief, SidewaysPlace, FallValueForDraw) so tests can
// script the random source and check their tables row by row.
//
// Gifts come from BuildInfinityGifts.cpp: the start makes the schedule
// (MakeGiftSchedule), the second opening floor gets FirstFloorsGift, every
// floor outside boss areas gets PlaceGifts(floor, n, i) after its
// ride-landing check, and a two-floor-high floor moves the schedule past its
// second number (GiftScheduleSkip).
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <vector>

struct floorData;

class BuildInfinity final : public eng::Behaviour {
public:
    using Objects = std::vector<eng::Handle<eng::GameObject>>;
    /// One floor's height, world units.
    static constexpr float kRise = 5.4f;

    static inline BuildInfinity* instance = nullptr;
    /// The flags of the boss area in progress; false outside boss areas.
    static inline bool ifDark = false;
    static inline bool ifWind = false;
    static inline bool ifEdge = false;

    // ---- Scene references -----------------------------------------------------
    eng::Handle<eng::GameObject> DarkArea;
    Objects DarkAreaImage;
    /// One zone per floor position of a windy pattern, indexed by bossCount.
    Objects TheWindZone;
    /// The rocket and balloon gift templates.
    eng::TemplateRef Rocket, Spring;

    // ---- Runtime ----------------------------------------------------------------
    eng::Handle<eng::GameObject> nowFloor;
    /// The cup of every floor built and not yet cleaned up, in build order.
    Objects cupList;
    bool inBossArea = false;
    int howManyBoss = 0;
    int bossCount = 0;
    int bossType = 0;
    /// Number (and point value) of the next floor to build.
    int floorText = 1;
    int prevCupType = 0;
    int howManyRestFloor = 20;
    int bossStartPlace = 20;
    /// The gift schedule: floor numbers of the scheduled gifts.
    std::vector<int> RocketFloorArray, SpringFloorArray;
    /// Set by PlaceGifts when this floor got a gift (cleared before each floor).
    bool giftPlaced = false;
    /// Floors built in this run (the start floor included).
    int floorsBuilt = 0;

    void Start() override;
    void OnDestroy() override;

    /// A routine that builds `howManyFloors` floors, one per frame; the caller
    /// starts it on its own object.
    eng::Routine BuildFloors(int howManyFloors);
    eng::Routine BuildFirst();

    /// Moves every child of the generator's parent (the world) down by `dy`
    /// world units and the parent up by as much: nothing moves on screen.
    /// Called by the ball when the world has scrolled past a threshold.
    void Rebase(float dy);

    // ---- The rules (pure; they draw from eng::Random) -------------------------
    struct BossStart {
        int bossStartPlace = 0, howManyRestFloor = 0;
    };
    /// The first boss start and the rest length by the best score B (S = Tuner::BossStartAt).
    static BossStart BossStartFor(int best);
    /// The pattern of the next boss area by the areas entered before it.
    static int DecideBoss(int howManyBoss);
    /// The kind of a floor numbered F outside boss areas; `row` is
    /// GameDb.LevelUpPoint[endlessABTestType1] (a row shorter than 4 is logged
    /// and replaced by the default {10, 30, 80, 120}).
    static int DecideLevel(int F, const std::vector<int>& row, int best);
    /// Narrow-cup relief: the kind after it (6 becomes 2 after 3, 4 and 5 up to floor 150 outside boss areas).
    static int NarrowRelief(int F, bool inBossArea, int kind, int prevCupType);
    /// The cup's sideways place p on the -100..100 scale.
    static float SidewaysPlace(bool inBossArea, const floorData* patternFloor, bool windy, int kind);
    /// The missing-sides value 0..3 (none, right, left, both) for a 0..99 draw.
    static int FallValueForDraw(int r);
    /// Local x within the floor for p on the -100..100 scale, world units.
    static float CupX(float p, float cupWidthLayout);

private:
    /// The boss-area step before each floor.
    void BossAreaStep();
    /// Builds one floor: loop index i of a routine building n.
    void BuildOne(int n, int i);
    eng::GameObject* Lay(int kind);
    const floorData* PatternFloor() const;
    void Number(eng::GameObject* floor, int kind);

    // ---- Gifts (BuildInfinityGifts.cpp) ------------------------------
    void MakeGiftSchedule();
    void FirstFloorsGift(eng::GameObject* floor);
    void PlaceGifts(eng::GameObject* floor, int n, int i);
    void GiftScheduleSkip(int floorNumber);
};
