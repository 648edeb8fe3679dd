// The generator's rules, row by row, with a scripted random source.
#include "endless/BuildInfinity.h"

#include "endless/GlassBallInfinity.h"
#include "levels/Tuner.h"
#include "levels/floorData.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "support/EndlessEntry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <deque>
#include <vector>

using eng::Random;

namespace {
// The script belongs to the global random source, so the destructor clears it even when a failed
// ASSERT leaves the test early.
struct ScriptGuard {
    explicit ScriptGuard(std::deque<int> draws) { Random::ScriptInts(std::move(draws)); }
    ~ScriptGuard() { Random::ClearScript(); }
};
// The kinds in KindTable change with these bounds: at floor 30, past 80 and past 120.
const std::vector<int> kRow{10, 30, 80, 120};
using eng::test::GameHarness;
/// Home, the endless button, the run's opening floors built.
void EnterTheRun(GameHarness& game) {
    // ASSERT macros need a function that returns void, so the run is reached through the instances
    // and not through a return value.
    ASSERT_NE(eng::test::EnterEndless(game), nullptr);
    ASSERT_NE(BuildInfinity::instance, nullptr);
}
} // namespace

TEST(BuildInfinityBossStart, FirstBossAndRestByBestScore) {
    struct Row {
        int best, start, rest;
    };
    // The rows sit on both sides of the steps at 25, 50 and 100. A best of 49 still gives start 15
    // and rest 20, while 50 gives start 10 and rest 15.
    for (const Row r : {Row{0, 20, 20}, Row{24, 20, 20}, Row{25, 15, 20}, Row{49, 15, 20}, Row{50, 10, 15}, Row{99, 10, 15},
                        Row{100, 5, 15}, Row{5000, 5, 15}}) {
        const auto b = BuildInfinity::BossStartFor(r.best);
        EXPECT_EQ(b.bossStartPlace, r.start) << "best " << r.best;
        EXPECT_EQ(b.howManyRestFloor, r.rest) << "best " << r.best;
    }
}

TEST(BuildInfinityBossChoice, PatternTierByAreasSoFar) {
    Random::Seed(7);
    struct Row {
        int areas, lo, hi;
    };
    // The upper bound is exclusive: after two areas the patterns are 6 to 11. From six areas on,
    // all three tiers are open again.
    for (const Row r : {Row{0, 0, 6}, Row{1, 0, 6}, Row{2, 6, 12}, Row{3, 6, 12}, Row{4, 12, 18}, Row{5, 12, 18},
                        Row{6, 0, 18}, Row{40, 0, 18}}) {
        bool seenLow = false, seenHigh = false;
        // With 400 draws, even the widest tier of 18 patterns has a negligible chance of missing
        // its first or last one, and the fixed seed makes the result repeatable.
        for (int k = 0; k < 400; ++k) {
            const int p = BuildInfinity::DecideBoss(r.areas);
            ASSERT_GE(p, r.lo) << "areas " << r.areas;
            ASSERT_LT(p, r.hi) << "areas " << r.areas;
            seenLow = seenLow || p == r.lo;
            seenHigh = seenHigh || p == r.hi - 1;
        }
        EXPECT_TRUE(seenLow && seenHigh) << "areas " << r.areas << ": the whole tier is drawn";
    }
}

TEST(BuildInfinityDecideLevel, KindTable) {
    struct Row {
        const char* what;
        int F, best;
        std::deque<int> draws;
        int kind;
    };
    // The draws are taken in order: special kind, two floors, fast wheel. In the first row 0 would
    // be special, but floor 29 is too low; 50 is no two-floor cup; 10 is below 29, so the kind is
    // 4. Where several special kinds are open, the second draw is the kind itself, as in {1, 6}
    // giving 6.
    const std::vector<Row> rows = {
        {"special draw below floor 30 goes on to the double draw", 29, 0, {0, 50, 10}, 4},
        {"no special kind below floor 30: basic", 29, 0, {0, 50, 29}, 2},
        {"only kind 5 from 30 to 80", 30, 0, {2}, 5},
        {"only kind 5 at 80", 80, 0, {1}, 5},
        {"kinds 5 and 6 from 81 to 120", 81, 0, {1, 6}, 6},
        {"kinds 5 to 8 above 120", 121, 0, {0, 8}, 8},
        {"a draw of 3 is not special", 121, 0, {3, 50, 200}, 2},
        {"two floors at 14 of 15", 40, 0, {50, 14}, 3},
        {"no two floors at 15 at or above the best", 40, 40, {50, 15, 300 - 1}, 2},
        {"two floors at 29 below the best (30 %)", 40, 41, {50, 29}, 3},
        {"fast wheel when the last draw is below F", 100, 0, {50, 50, 99}, 4},
        {"not fast at F", 100, 0, {50, 50, 100}, 2},
        {"from floor 300 every last draw is fast", 300, 0, {50, 50, 299}, 4},
    };
    for (const Row& r : rows) {
        ScriptGuard g(r.draws);
        EXPECT_EQ(BuildInfinity::DecideLevel(r.F, kRow, r.best), r.kind) << r.what << " (F " << r.F << ")";
    }
}

TEST(BuildInfinityDecideLevel, ShortRowUsesTheDefault) {
    ScriptGuard g({0});
    // Floor 30 with a first draw of 0 is kind 5 only if the bound 30 comes from the default row,
    // so the result shows that the short row was replaced as a whole.
    EXPECT_EQ(BuildInfinity::DecideLevel(30, {10, 20}, 0), 5) << "logged, then {10, 30, 80, 120}";
    ScriptGuard g2({0, 50, 50});
    EXPECT_EQ(BuildInfinity::DecideLevel(30, {}, 0), 5);
}

TEST(BuildInfinityRelief, NarrowCupAfterHardKindsUpTo150) {
    struct Row {
        int F;
        bool boss;
        int kind, prev, out;
    };
    // Relief needs all of these: floor 150 or lower, no boss area, and a hard kind following kind
    // 3, 4 or 5. Kind 6 after 5 becomes 2 on floor 150 but stays 6 on 151; kind 4 after 5 is left
    // alone.
    for (const Row r : {Row{150, false, 6, 3, 2}, Row{150, false, 6, 4, 2}, Row{150, false, 6, 5, 2}, Row{151, false, 6, 5, 6},
                        Row{150, true, 6, 5, 6}, Row{100, false, 6, 2, 6}, Row{100, false, 6, 6, 6}, Row{100, false, 4, 5, 4}}) {
        EXPECT_EQ(BuildInfinity::NarrowRelief(r.F, r.boss, r.kind, r.prev), r.out)
            << "F " << r.F << " boss " << r.boss << " kind " << r.kind << " after " << r.prev;
    }
}

TEST(BuildInfinitySideways, FixedPlaceAndDrawnRanges) {
    floorData fixed;
    fixed.ifRandom = false;
    fixed.place = 100;
    // A fixed place is returned as it stands, even in a boss area, whose drawn places are
    // narrower.
    EXPECT_EQ(BuildInfinity::SidewaysPlace(true, &fixed, false, 2), 100);
    // place 100 puts the cup's centre at (screenAspect - w) / 2 layout units.
    const float w = 200;
    // At place 100 the cup's edge meets the screen's edge. With a screenAspect of 750 and a width
    // of 200 the centre is at 275, and half the cup reaches 375, which is half the screen.
    EXPECT_NEAR(BuildInfinity::CupX(100, w) * 100, (Tuner::screenAspect - w) / 2, 1e-3);
    EXPECT_NEAR(BuildInfinity::CupX(-100, w) * 100, -(Tuner::screenAspect - w) / 2, 1e-3);
    floorData drawn;
    Random::Seed(3);
    struct Row {
        bool boss, windy;
        int kind, bound;
    };
    // Only boss areas narrow the range: to 60 for kind 6 and 70 for kind 2 in wind. Outside them
    // wind changes nothing. Both ends are included.
    for (const Row r : {Row{true, true, 6, 60}, Row{true, true, 2, 70}, Row{false, true, 6, 100}, Row{false, false, 2, 100}}) {
        int lo = 1000, hi = -1000;
        // Each end is one value in up to 201, so it takes thousands of draws to be sure of meeting
        // both.
        for (int k = 0; k < 3000; ++k) {
            const int p = static_cast<int>(BuildInfinity::SidewaysPlace(r.boss, &drawn, r.windy, r.kind));
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
        EXPECT_EQ(lo, -r.bound) << "boss " << r.boss << " windy " << r.windy << " kind " << r.kind;
        EXPECT_EQ(hi, r.bound) << "boss " << r.boss << " windy " << r.windy << " kind " << r.kind;
    }
}

TEST(BuildInfinityEdges, MissingSidesByDraw) {
    struct Row {
        int draw, value;
    };
    // The rows are the ends of each band: 0 to 9 gives 3, 10 to 29 gives 2, 30 to 49 gives 1, and
    // the rest gives 0.
    for (const Row r : {Row{0, 3}, Row{9, 3}, Row{10, 2}, Row{29, 2}, Row{30, 1}, Row{49, 1}, Row{50, 0}, Row{99, 0}})
        EXPECT_EQ(BuildInfinity::FallValueForDraw(r.draw), r.value) << "draw " << r.draw;
}

TEST(BuildInfinityRebase, TheWorldMovesBackAndNothingMovesOnScreen) {
    GameHarness game;
    EnterTheRun(game);
    BuildInfinity* b = BuildInfinity::instance;
    eng::GameObject* world = GlassBallInfinity::instance->World.Get();
    eng::GameObject* cup = b->cupList.back().Get();
    const eng::Vec3 before = cup->transform.position();
    const eng::Vec3 builder = b->transform().position();
    // Imitates a run that has moved 600 units. Raising the children by the same amount cancels it
    // on screen: a child at 0 goes to 600 inside a world at -600. The positions to compare were
    // therefore taken beforehand.
    world->transform.localPosition.y -= 600;
    for (eng::GameObject* c : world->Children()) c->transform.localPosition.y += 600;
    b->Rebase(600);
    EXPECT_NEAR(world->transform.localPosition.y, 0, 1e-3);
    EXPECT_NEAR(cup->transform.position().y, before.y, 1e-3);
    EXPECT_NEAR(b->transform().position().y, builder.y, 1e-3);
}

// With best score 0 the first boss area begins on floor 21, its cups carry
// the pattern, and the areas entered are counted in the saved game.
TEST(BuildInfinityBossArea, FirstAreaBeginsOnFloor21WithBestZero) {
    GameHarness game;
    EnterTheRun(game);
    BuildInfinity* b = BuildInfinity::instance;
    // floorText is the number the next floor will get, so the ranges below depend on the opening
    // floors ending at 3.
    ASSERT_EQ(b->floorText, 4);
    b->StartRoutine(b->BuildFloors(20)); // floors 4 .. 23 (more numbers if two-floor cups come)
    game.Frames(25);
    EXPECT_EQ(b->howManyBoss, 1);
    // A two-floor cup numbered 20 takes 21 too: the area then begins on 22.
    int first = 21;
    for (auto& c : b->cupList) {
        auto* fd = c && c->Parent() ? c->Parent()->GetComponent<FloorData>() : nullptr;
        if (fd && fd->FloorPoint == 20 && fd->cupType == 3) first = 22;
    }
    // A short pattern may already have ended within these floors; then the
    // next area waits past its rest.
    if (b->inBossArea) {
        // While the area lasts, bossStartPlace still holds its first floor; when it ends, the
        // value moves on to the start of the next area.
        EXPECT_EQ(b->bossStartPlace, first);
    } else {
        EXPECT_GT(b->bossStartPlace, first);
    }
    bool sawBoss = false;
    // Starts above any floor number built here, so the first boss cup replaces it.
    int lowestBoss = 1 << 30;
    for (auto& c : b->cupList) {
        auto* fd = c && c->Parent() ? c->Parent()->GetComponent<FloorData>() : nullptr;
        auto* pc = c ? c->GetComponent<PlayerCup>() : nullptr;
        if (!fd || !pc) continue;
        if (fd->FloorPoint < first) {
            EXPECT_FALSE(pc->inBoss) << "floor " << fd->FloorPoint;
        }
        if (pc->inBoss) lowestBoss = std::min(lowestBoss, fd->FloorPoint);
        sawBoss = sawBoss || pc->inBoss;
        if (pc->inBoss) {
            // With no area before it, DecideBoss draws from 0 to 5.
            EXPECT_LT(pc->bossType, 6) << "the first area's pattern is of the first tier";
        }
    }
    EXPECT_TRUE(sawBoss);
    EXPECT_EQ(lowestBoss, first);
    auto db = game.Value("records.GameDb.createBossCount");
    int areas = 0;
    // The saved count is split over several entries, so their sum is the number of areas entered.
    for (auto& v : db) areas += v.get<int>();
    EXPECT_EQ(areas, 1);
}

// A windy pattern longer than the template's wind zones is logged, and its
// floors past the last zone are built without one.
TEST(BuildInfinityBossArea, TooFewWindZonesAreLoggedAndSkipped) {
    GameHarness game;
    EnterTheRun(game);
    BuildInfinity* b = BuildInfinity::instance;
    // Two zones for a pattern of five floors leave three floors without one.
    b->TheWindZone.resize(2);
    b->floorText = b->bossStartPlace + 1; // the next floor begins an area
    eng::LogCapture log;
    // Scripted only after the run is entered, so that the opening floors cannot use up the draw
    // meant for the pattern.
    eng::Random::ScriptInts({1}); // pattern 1: windy, five floors
    b->StartRoutine(b->BuildFloors(5));
    game.Frames(8);
    eng::Random::ClearScript();
    EXPECT_TRUE(log.Contains("wind zones")) << "the short zone list is logged";
    EXPECT_EQ(b->bossType, 1);
    EXPECT_TRUE(BuildInfinity::ifWind);
    int zonesOn = 0;
    // An empty handle adds 0, an active zone 1.
    for (auto& z : b->TheWindZone) zonesOn += z && z->activeSelf();
    EXPECT_EQ(zonesOn, 2) << "only the zones there are";
}
