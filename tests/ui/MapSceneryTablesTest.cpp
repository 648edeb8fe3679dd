/*
 * Runs the opening and restart tables of the nine map pages and checks when each object begins to
 * pop, when the page hands over to its ambient routine and in what state it ends. The fixture
 * swaps the ambient routines for probes that record only a time, so no loop disturbs the tween
 * counts and rotations being checked. An opening works through stages with waits between them,
 * while a restart sets its objects within the starting call. The routines are registered for the
 * class, not for one menu, so the real ones are put back after each test.
 */
#include "ui/MapSceneryTables.h"

#include "platform/anim/Tween.h"
#include "ui/SceneryFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using scenerytest::SceneryWorld;

namespace {

// The open and restart routines of the real tables; the ambient routines are
// replaced by probes that note when each map's is started.
struct MapSceneryTablesTest : SceneryWorld {
    // Start time by zero-based map index; -1 means not started, since 0 is a valid time.
    std::array<double, 9> ambientAt;

    void SetUp() override {
        SceneryWorld::SetUp();
        ambientAt.fill(-1);
        for (int m = 0; m < 9; ++m)
            LevelMenu::RegisterSceneryRoutine("Map" + std::to_string(m + 1) + "Ani", [this, m](LevelMenu&) {
                // The empty routine returned leaves nothing running after the probe has noted its
                // time.
                ambientAt[static_cast<size_t>(m)] = Now();
                return Routine{};
            });
    }
    // The probes hold a pointer to this fixture, so the real routines must replace them before it
    // is destroyed.
    void TearDown() override { MapSceneryAni::Register(); }

    /// Steps to `until`, noting for each object the first frame in which it has a tween.
    std::vector<double> FirstTweens(const std::vector<GameObject*>& objs, double until, float dt = 0.05f) {
        // An object that never gets a tween keeps -1, and a time once found is not overwritten.
        std::vector<double> at(objs.size(), -1);
        auto look = [&] {
            for (size_t i = 0; i < objs.size(); ++i)
                if (at[i] < 0 && w.tweens.CountOf(objs[i]) > 0) at[i] = Now();
        };
        // Looks once before stepping, because a pop without a wait begins in the starting call.
        // Later starts are seen at the end of a step, so the times are only as fine as dt.
        look();
        // The slack stops rounding in the summed steps from causing one step too many.
        while (Now() + 1e-7 < until) {
            w.Step(dt);
            look();
        }
        return at;
    }
};

} // namespace

// Runs the same page at two gap lengths to separate the fixed wait from the scaled ones. The low
// cup, seven gaps in, pops at 0.3 + 0.7 = 1.0 s with a gap of 0.1 and at 0.3 + 1.4 = 1.7 s with
// 0.2.
TEST_F(MapSceneryTablesTest, MapOnePopsOnItsScheduleAndStartsItsAmbientRoutine) {
    for (float gap : {0.1f, 0.2f}) {
        SCOPED_TRACE("GapTime " + std::to_string(gap));
        menu->GapTime = gap;
        const double t0 = Now();
        // Stage 0's 0.3 s does not scale with GapTime; every later wait does.
        struct Row { const char* name; float gaps; };
        const Row rows[] = {{"Map1_Table", 0}, {"Map1_Chandelier", 0}, {"Map1_Chair", 2}, {"Map1_Faucet", 3},
                            {"Map1_Wine", 5},  {"Map1_HighCup", 6},    {"Map1_LowCup", 7}};
        std::vector<GameObject*> objs;
        for (const Row& r : rows) objs.push_back(Obj(0, r.name));
        GameObject* light = Obj(0, "Map1_Light");
        light->SetActive(false);

        ASSERT_TRUE(menu->StartSceneryRoutine("Map1OpenAni"));
        const double lightOn = 0.3 + 8 * gap;
        // Stops one frame before the light is due, so the check below can still find it off.
        auto at = FirstTweens(objs, t0 + lightOn - 0.05);
        for (size_t i = 0; i < objs.size(); ++i)
            EXPECT_NEAR(at[i] - t0, 0.3 + rows[i].gaps * gap, 1e-6) << rows[i].name;
        EXPECT_FALSE(light->activeSelf());
        StepTo(t0 + lightOn);
        EXPECT_TRUE(light->activeSelf());
        // On the first pass this is the initial -1, on the second the stamp left by the first;
        // either way it lies before this opening.
        EXPECT_LT(ambientAt[0], t0);
        StepTo(t0 + 0.3 + 9 * gap);
        EXPECT_NEAR(ambientAt[0] - t0, 0.3 + 9 * gap, 1e-6);
        StepTo(Now() + menu->elasticTime);
        for (GameObject* o : objs) EXPECT_EQ(o->transform.localScale, Vec3(1, 1, 1)) << o->name;
    }
}

TEST_F(MapSceneryTablesTest, EveryMapStartsItsAmbientRoutineWhenItsStagesAreDone) {
    // 3 cacti on map 2 and 6 fires on map 5, G / 2 after each.
    const double expected[9] = {1.2, 0.5 + 3 * 0.05, 0.95, 1.15, 1.0 + 6 * 0.05, 1.2, 1.1, 1.2, 1.3};
    // All nine openings start in the same frame, so the times also show that no page holds up
    // another.
    for (int m = 0; m < 9; ++m) ASSERT_TRUE(menu->StartSceneryRoutine("Map" + std::to_string(m + 1) + "OpenAni"));
    StepTo(2);
    for (int m = 0; m < 9; ++m) EXPECT_NEAR(ambientAt[static_cast<size_t>(m)], expected[m], 1e-6) << "map " << m + 1;
}

TEST_F(MapSceneryTablesTest, OpenedMapsEndWithEveryPoppedObjectAtScaleOne) {
    for (int m = 0; m < 9; ++m) menu->StartSceneryRoutine("Map" + std::to_string(m + 1) + "OpenAni");
    // The latest pages finish their stages at 1.3 s; the rest allows 0.75 s for a last pop and one
    // frame more.
    StepTo(1.3 + 0.75 + 0.05);
    for (int m = 0; m < 9; ++m)
        for (const SceneryStage& stage : MapSceneryTables::Open(m))
            for (const SceneryStep& step : stage.work) {
                // Clouds end at their own recorded scale and not at one, so they are checked after
                // this loop.
                if (step.op == SceneryOp::ResetOpen || step.op == SceneryOp::PopClouds) continue;
                if (step.op != SceneryOp::PopX && step.op != SceneryOp::PopY && step.op != SceneryOp::PopXYZ &&
                    step.op != SceneryOp::PopYWalk)
                    continue;
                // Takes the objects from the tables themselves, so a pop added there with one of
                // these four operations is covered without a change here.
                auto objs = SceneryStages::Targets(*menu, m, step, "T");
                for (GameObject* o : objs) EXPECT_EQ(o->transform.localScale, Vec3(1, 1, 1)) << o->name;
            }
    auto clouds = menu->SceneryList(7, "Map8_Cloud");
    for (size_t i = 0; i < clouds.size(); ++i) {
        const float s = menu->CloudLocalScale[i];
        EXPECT_EQ(clouds[i]->transform.localScale, Vec3(s, s, 1)) << "cloud " << i;
    }
}

// With no cacti their three waits of 0.05 s fall away, and the ambient routine starts at 0.5 s
// instead of 0.65 s.
TEST_F(MapSceneryTablesTest, MapTwoWithoutCactiPopsSunAndFirstBannerTogether) {
    Shorten(1, "Map2_Cactus", 0);
    menu->StartSceneryRoutine("Map2OpenAni");
    auto at = FirstTweens({Obj(1, "Map2_Sun"), Elem(1, "Map2_Banner", 0), Elem(1, "Map2_Banner", 1)}, 1);
    EXPECT_NEAR(at[0], 0.3, 1e-6);
    EXPECT_NEAR(at[1], 0.3, 1e-6);
    EXPECT_NEAR(at[2], 0.4, 1e-6);
    EXPECT_NEAR(ambientAt[1], 0.5, 1e-6);
}

TEST_F(MapSceneryTablesTest, MapThreePopsBothCupsAndMapFiveTheBeerMachineTwice) {
    menu->StartSceneryRoutine("Map3OpenAni");
    menu->StartSceneryRoutine("Map5OpenAni");
    GameObject* beer = Obj(4, "Map5_BeerMachine");
    StepTo(0.4);
    EXPECT_EQ(w.tweens.CountOf(beer), 2); // the first pop still runs beside the second
    const float reached = beer->transform.localScale.x;
    EXPECT_GT(reached, 0.f);
    // The search begins at 0.4 s, so a cup that had popped too early would show as 0.4 and fail.
    auto at = FirstTweens({Obj(2, "Map3_Cup"), Obj(2, "Map3_Cup2")}, 1);
    EXPECT_NEAR(at[0], 0.7, 1e-6);
    EXPECT_NEAR(at[1], 0.85, 1e-6);
    StepTo(2);
    EXPECT_EQ(beer->transform.localScale.x, 1.f);
}

TEST_F(MapSceneryTablesTest, MapEightOpensWithPaleLayerAndCloudsAtTheirRecordedPlaces) {
    auto clouds = menu->SceneryList(7, "Map8_Cloud");
    for (GameObject* c : clouds) c->transform.localPosition.x = -900; // where a drift left them
    const char* pale[] = {"Map8_Castal", "Map8_Ground", "Map8_Ground2", "Map8_Tree", "Map8_Bridge"};
    // An alpha of 0 differs from the expected 0.2, so the check proves that the opening sets it.
    for (const char* name : pale) Img(Elem(7, name, 1))->color.a = 0;

    menu->StartSceneryRoutine("Map8OpenAni");
    // No step has run yet: the alphas, places and zero scales below must all be set by the
    // starting call, or the old state would show for a frame.
    for (const char* name : pale) {
        EXPECT_FLOAT_EQ(Img(Elem(7, name, 1))->color.a, 0.2f) << name;
        EXPECT_FLOAT_EQ(Img(Elem(7, name, 0))->color.a, 1) << name;
    }
    for (size_t i = 0; i < clouds.size(); ++i) {
        EXPECT_EQ(clouds[i]->transform.localPosition.x, menu->CloudLocalPositionX[i]) << "cloud " << i;
        EXPECT_EQ(clouds[i]->transform.localScale, Vec3(0, 0, 0)) << "cloud " << i;
    }
    StepTo(2);
    EXPECT_FLOAT_EQ(Img(Elem(7, "Map8_Castal", 1))->color.a, 0.2f); // its pop changed only the scale
}

TEST_F(MapSceneryTablesTest, MapNineOpensWithTheBoatAtOneHundred) {
    menu->StartSceneryRoutine("Map9OpenAni");
    // Also read before any step, for the same reason as on map 8.
    EXPECT_EQ(Obj(8, "Map9_Boat")->transform.localPosition, Vec3(100, -200, 0));
}

TEST_F(MapSceneryTablesTest, ARestartPutsEveryObjectAtItsFinalStateInTheFirstFrame) {
    for (int m = 0; m < 9; ++m) {
        SCOPED_TRACE("map " + std::to_string(m + 1));
        auto& all = menu->MapAll(m);
        auto& records = menu->MapDataList(m);
        for (auto& h : all) {
            // Spoils scale, rotation and alpha to tell apart what a restart restores from what it
            // leaves alone.
            h->transform.localScale = {0.3f, 0.2f, 1};
            h->transform.localRotation += 7;
            Img(h.Get())->color.a = 0.4f;
            Tween::LocalMoveY(h.Get(), 500, {.duration = 10}); // a leftover, cancelled by the reset
        }
        const double t0 = Now();
        ASSERT_TRUE(menu->StartSceneryRoutine("Map" + std::to_string(m + 1) + "Restart"));

        auto clouds = menu->SceneryList(7, "Map8_Cloud");
        for (size_t i = 0; i < all.size(); ++i) {
            GameObject* o = all[i].Get();
            // The position in the cloud list is the index into the recorded scales and places, and
            // it differs from the position in the page's full list.
            auto cloud = std::find(clouds.begin(), clouds.end(), o);
            if (m == 7 && cloud != clouds.end()) {
                size_t c = static_cast<size_t>(cloud - clouds.begin());
                const float s = menu->CloudLocalScale[c];
                EXPECT_EQ(o->transform.localScale, Vec3(s, s, 1)) << o->name;
                EXPECT_EQ(o->transform.localPosition.x, menu->CloudLocalPositionX[c]) << o->name;
            } else {
                EXPECT_EQ(o->transform.localScale, Vec3(1, 1, 1)) << o->name;
            }
            // The records run parallel to the page's list, so entry i belongs to object i;
            // reordering one without the other would break this.
            EXPECT_NEAR(o->transform.rotation(), records[i].originRotation.z, 1e-4) << o->name;
            EXPECT_EQ(w.tweens.CountOf(o), 0) << o->name;
            const bool mapFourGlass = o->Parent()->name == "Map4_MirrorCosmic" || o->name == "Map4_Mirrorhanger";
            // Only the glass of map 4 has its alpha set, to 0.7. Everything else keeps the 0.4
            // given above, which shows that a restart does not touch it.
            EXPECT_FLOAT_EQ(Img(o)->color.a, mapFourGlass ? 0.7f : 0.4f) << o->name;
        }
        if (m == 0) {
            EXPECT_TRUE(Obj(0, "Map1_Light")->activeSelf());
        }
        if (m == 4) {
            EXPECT_TRUE(Obj(4, "Map5_LightImage")->activeSelf());
        }
        if (m == 8) {
            EXPECT_EQ(Obj(8, "Map9_Boat")->transform.localPosition.x, 100.f);
        }

        // Map 3 first waits 0.3 s to show its light image and then the usual 0.1 s, 0.4 s in all;
        // the other pages wait only 0.1 s.
        const double wait = m == 2 ? 0.3 + 0.1 : 0.1;
        if (m == 2) {
            StepTo(t0 + 0.25);
            EXPECT_FALSE(Obj(2, "Map3_LightImage")->activeSelf());
            StepTo(t0 + 0.3);
            EXPECT_TRUE(Obj(2, "Map3_LightImage")->activeSelf());
        }
        StepTo(t0 + wait);
        EXPECT_NEAR(ambientAt[static_cast<size_t>(m)] - t0, wait, 1e-6);
    }
}

TEST_F(MapSceneryTablesTest, AnOpeningAfterARestartPopsAgainFromTheRecordedScale) {
    menu->StartSceneryRoutine("Map1Restart");
    StepTo(0.2);
    GameObject* table = Obj(0, "Map1_Table");
    EXPECT_EQ(table->transform.localScale, Vec3(1, 1, 1));
    menu->StartSceneryRoutine("Map1OpenAni");
    // The table pops in height alone: the opening sets y to zero and keeps x at one, although the
    // restart had just left the object at full scale.
    EXPECT_EQ(table->transform.localScale, Vec3(1, 0, 1));
    EXPECT_FLOAT_EQ(Img(table)->color.a, 1);
}

TEST_F(MapSceneryTablesTest, TablesExistForNineMapsOnly) {
    for (int m = 0; m < 9; ++m) {
        EXPECT_FALSE(MapSceneryTables::Open(m).empty()) << m;
        EXPECT_FALSE(MapSceneryTables::Restart(m).empty()) << m;
    }
    // An index on either side of the range gives an empty table, so a caller that walks the stages
    // does nothing.
    EXPECT_TRUE(MapSceneryTables::Open(9).empty());
    EXPECT_TRUE(MapSceneryTables::Restart(-1).empty());
}
