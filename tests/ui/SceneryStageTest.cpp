/*
 * Checks how tables of scenery stages are played out on the fixture's map pages. Tests of whole
 * tables start SceneryStages::Run as a routine on the menu, then read the timing from the tweens
 * that appear on the objects and from the moment page 0's ambient routine starts, which a probe
 * records. The reset tests apply a single step directly and compare the objects with their
 * records. Time moves only when a test steps the world.
 */
#include "ui/SceneryStage.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "ui/SceneryFixture.h"

#include <gtest/gtest.h>

using namespace eng;
using scenerytest::SceneryWorld;

namespace {

struct SceneryStageTest : SceneryWorld {
    std::vector<double> ambientStarts;

    void SetUp() override {
        // The base set-up registers the real routines, so it has to run before the probe takes the
        // name Map1Ani.
        SceneryWorld::SetUp();
        // Map 1's ambient routine, replaced by a probe that notes when it is started.
        LevelMenu::RegisterSceneryRoutine("Map1Ani", [this](LevelMenu&) -> Routine { return Probe(); });
    }
    // The probe's lambda holds this fixture, so the real routines are registered again before it
    // is gone.
    void TearDown() override { MapSceneryAni::Register(); }

    Routine Probe() {
        ambientStarts.push_back(Now());
        while (true) co_await NextFrame();
    }
    /// The time the object's scale first starts a tween, or -1.
    double FirstTween(GameObject* o, double until) {
        // Looks before stepping, so a tween already running gives the present time, not its own
        // start; ask for objects in the order they start.
        while (Now() < until) {
            if (w.tweens.CountOf(o) > 0) return Now();
            w.Step(0.05f);
        }
        return w.tweens.CountOf(o) > 0 ? Now() : -1;
    }
};

SceneryStep Pop(const char* name, int element = SceneryStep::kSingle) {
    return {.op = SceneryOp::PopY, .name = name, .element = element};
}

} // namespace

TEST_F(SceneryStageTest, WaitsAreFixedSecondsPlusGapTimes) {
    // With a gap of 0.2 s the stages wait 0.3, then 1.5 x 0.2 = 0.3, then 0.1 + 0.5 x 0.2 = 0.2,
    // so chair, wine and ambient routine start at 0.3, 0.6 and 0.8.
    menu->GapTime = 0.2f;
    const std::vector<SceneryStage> stages = {
        {{Pop("Map1_Table")}, 0.3f, 0},
        {{Pop("Map1_Chair")}, 0, 1.5f},
        {{Pop("Map1_Wine")}, 0.1f, 0.5f},
    };
    menu->StartRoutine("T", SceneryStages::Run(*menu, 0, stages, "T"));
    EXPECT_EQ(w.tweens.CountOf(Obj(0, "Map1_Table")), 1);
    EXPECT_NEAR(FirstTween(Obj(0, "Map1_Chair"), 2), 0.3, 1e-6);
    EXPECT_NEAR(FirstTween(Obj(0, "Map1_Wine"), 2), 0.6, 1e-6);
    StepTo(0.75);
    EXPECT_TRUE(ambientStarts.empty());
    StepTo(0.8);
    ASSERT_EQ(ambientStarts.size(), 1u);
    EXPECT_NEAR(ambientStarts[0], 0.8, 1e-6);
}

TEST_F(SceneryStageTest, StagesWithoutWaitRunInTheSameFrame) {
    const std::vector<SceneryStage> stages = {
        {{Pop("Map1_Table")}, 0, 0},
        {{Pop("Map1_Chair")}, 0, 0},
    };
    menu->StartRoutine("T", SceneryStages::Run(*menu, 0, stages, "T"));
    EXPECT_EQ(w.tweens.CountOf(Obj(0, "Map1_Chair")), 1);
    EXPECT_EQ(ambientStarts.size(), 1u); // inside the starting call
}

TEST_F(SceneryStageTest, AWalkWaitsAfterEachElementAndAnEmptyWalkNotAtAll) {
    const SceneryStep walk{.op = SceneryOp::PopYWalk, .name = "Map2_Cactus", .element = SceneryStep::kEvery, .gaps = 0.5f};
    // The interpreter holds its table by reference: tables outlive their routines.
    const std::vector<SceneryStage> stages = {{{walk, Pop("Map2_Sun")}, 0, 0}};
    menu->StartRoutine("T", SceneryStages::Run(*menu, 1, stages, "T"));
    // Each wait fills one 0.05 s frame: the cacti start at 0, 0.05 and 0.1, the sun at 0.15.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(FirstTween(Elem(1, "Map2_Cactus", i), 1), 0.05 * static_cast<double>(i), 1e-6) << "cactus " << i;
    EXPECT_NEAR(FirstTween(Obj(1, "Map2_Sun"), 1), 0.15, 1e-6); // after the last cactus' wait

    Shorten(1, "Map2_Cactus", 0);
    Tween::Kill(Obj(1, "Map2_Sun"));
    menu->StartRoutine("T2", SceneryStages::Run(*menu, 1, stages, "T2"));
    EXPECT_EQ(w.tweens.CountOf(Obj(1, "Map2_Sun")), 1);
}

TEST_F(SceneryStageTest, MissingObjectsAndElementsAreLoggedAndSkipped) {
    LogCapture log;
    const std::vector<SceneryStage> stages = {
        {{Pop("Map1_Nothing"), Pop("Map2_Banner", 5), Pop("Map1_Chair", 0), Pop("Map1_Table")}, 0.1f, 0},
    };
    // The last argument is the name used in the log. Three of the four steps find nothing, yet the
    // fourth and the stage's wait still run.
    menu->StartRoutine("T", SceneryStages::Run(*menu, 0, stages, "Probe"));
    EXPECT_TRUE(log.Contains("Probe: no Map1_Nothing; skipped"));
    EXPECT_TRUE(log.Contains("no list Map2_Banner"));           // map 2's list, asked on map 1's page
    EXPECT_TRUE(log.Contains("Map1_Chair has no element 0"));   // a single object is no list
    EXPECT_EQ(w.tweens.CountOf(Obj(0, "Map1_Table")), 1);
    StepTo(0.1);
    EXPECT_EQ(ambientStarts.size(), 1u);
}

TEST_F(SceneryStageTest, StartingTheAmbientRoutineReplacesARunningOne) {
    SceneryStages::StartAmbient(*menu, 0);
    SceneryStages::StartAmbient(*menu, 0);
    w.Step(0.05f);
    // Both starts reach the probe, but as it never ends by itself, a count of one shows that the
    // first was stopped.
    EXPECT_EQ(ambientStarts.size(), 2u);
    EXPECT_EQ(w.routines.Count(), 1u);
    EXPECT_EQ(SceneryStages::AmbientName(8), "Map9Ani");
}

TEST_F(SceneryStageTest, OpenResetPutsRecordsBackAndRestartResetGoesToScaleOne) {
    GameObject* table = Obj(0, "Map1_Table");
    GameObject* chair = Obj(0, "Map1_Chair");
    // Turned before Record so that the recorded 20 differs from the default; a reset to 0 would
    // not pass.
    chair->transform.localRotation = 20;
    Record();
    const Vec3 recorded = table->transform.localScale;
    table->transform.localScale = {0.4f, 0.7f, 1};
    chair->transform.localRotation = -5;
    Img(table)->color = {0.2f, 0.3f, 0.4f, 0};
    Tween::LocalMoveX(table, 300, {.duration = 5});

    SceneryStages::Apply(*menu, 0, {.op = SceneryOp::ResetOpen}, "T");
    EXPECT_EQ(w.tweens.CountOf(table), 0);
    EXPECT_EQ(table->transform.localScale, recorded);
    EXPECT_FLOAT_EQ(chair->transform.rotation(), 20);
    EXPECT_EQ(Img(table)->color, Color(0.2f, 0.3f, 0.4f, 1));

    Img(table)->color.a = 0.25f;
    chair->transform.localRotation = -5;
    SceneryStages::Apply(*menu, 0, {.op = SceneryOp::ResetRestart}, "T");
    EXPECT_EQ(table->transform.localScale, Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(chair->transform.rotation(), 20);
    EXPECT_FLOAT_EQ(Img(table)->color.a, 0.25f); // restart leaves colours alone
}

TEST_F(SceneryStageTest, ARecordListShorterThanTheSceneryListLeavesTheRestAsItIs) {
    LogCapture log;
    auto& all = menu->MapAll(0);
    // Page 0 lists nine objects, the last being Map1_LightBg, so two records leave it without one.
    // The open reset needs a record and passes it over; the restart scale of 1 needs none.
    menu->MapDataList(0).resize(2);
    GameObject* last = all.back().Get();
    last->transform.localScale = {0.5f, 0.5f, 1};
    SceneryStages::Apply(*menu, 0, {.op = SceneryOp::ResetOpen}, "T");
    EXPECT_EQ(last->transform.localScale, Vec3(0.5f, 0.5f, 1));
    EXPECT_TRUE(log.Contains("2 records for"));
    SceneryStages::Apply(*menu, 0, {.op = SceneryOp::ResetRestart}, "T");
    EXPECT_EQ(last->transform.localScale, Vec3(1, 1, 1));
}
