/*
 * Follows the ambient loops of the nine map pages over simulated time and checks where lamps,
 * flames, clouds and the boat stand when a leg of their motion ends. A test starts a page's
 * routine, takes the moment its cycle begins as zero and steps the world from there. Part of the
 * motion is driven by the routine and part by tweens that outlive it, so stopping a page takes
 * both StopRoutine and KillLoops. The last tests cover what that stop spares and how pages with
 * missing parts still animate.
 */
#include "ui/MapSceneryLoops.h"

#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "ui/SceneryFixture.h"

#include <gtest/gtest.h>

using namespace eng;
using scenerytest::SceneryWorld;

namespace {

struct MapSceneryLoopsTest : SceneryWorld {
    /// Starts the ambient routine of map index m; its cycle begins at the end of this frame.
    double StartAmbient(int m) {
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(menu->StartSceneryRoutine("Map" + std::to_string(m + 1) + "Ani"));
        // This one frame carries the routine to the start of its cycle, so the time returned is
        // the zero from which the tests count.
        w.Step(0.05f);
        return Now();
    }
    // Compares exactly, so a bulb caught in a blend between two colours reads as "other" and fails
    // the chase test.
    static std::string ColorName(Color c) {
        if (c == MapSceneryLoops::kBulbRed) return "red";
        if (c == MapSceneryLoops::kBulbBlue) return "blue";
        if (c == Color::White()) return "white";
        return "other";
    }
    // Lists the segments' colours in list order with spaces between, such as "red white blue", so
    // a whole pattern compares as one string.
    std::string Bulb() {
        std::string out;
        for (GameObject* s : menu->SceneryList(6, "Map7_BulbSplit")) out += (out.empty() ? "" : " ") + ColorName(Img(s)->color);
        return out;
    }
};

} // namespace

// The first leg takes 1.5 s from rest to 3 degrees, and each later leg takes 3 s from side to
// side: -3 at 4.5 s and 3 again at 7.5 s.
TEST_F(MapSceneryLoopsTest, MapOneSwingsItsLampsAndHoldsTheLightBackgroundLevel) {
    GameObject* light = Obj(0, "Map1_Light");
    GameObject* chandelier = Obj(0, "Map1_Chandelier");
    GameObject* bg = Obj(0, "Map1_LightBg");
    light->SetActive(true);
    const double t0 = StartAmbient(0);
    double worstBg = 0;
    // Steps by hand so that the background is measured in every frame, not only at the ends of the
    // legs. The small slack keeps rounding in the summed steps from adding a frame past the end.
    while (Now() < t0 + 1.5 - 1e-6) {
        w.Step(1.f / 60.f);
        // Keeps the largest tilt to either side; a background that swung and came back to level
        // would still fail.
        worstBg = std::max(worstBg, static_cast<double>(std::abs(bg->transform.rotation())));
    }
    EXPECT_NEAR(light->transform.rotation(), 3, 1e-3);
    EXPECT_NEAR(chandelier->transform.rotation(), 3, 1e-3);
    while (Now() < t0 + 4.5 - 1e-6) {
        w.Step(1.f / 60.f);
        worstBg = std::max(worstBg, static_cast<double>(std::abs(bg->transform.rotation())));
    }
    EXPECT_NEAR(light->transform.rotation(), -3, 1e-3);
    EXPECT_NEAR(chandelier->transform.rotation(), -3, 1e-3);
    EXPECT_LT(worstBg, 1e-4);
    StepTo(t0 + 7.5);
    EXPECT_NEAR(light->transform.rotation(), 3, 1e-3);
    EXPECT_TRUE(menu->IsRoutineRunning("Map1Ani"));

    // Stopped as the map screen stops it: the lamps stay where they are.
    StepTo(t0 + 8.2);
    // At 8.2 s the lamps are in the middle of the leg that began at 7.5 s, so a surviving tween
    // would move them visibly by 9 s.
    menu->StopRoutine("Map1Ani");
    MapSceneryAni::KillLoops(*menu, 0);
    const float lampAt = light->transform.rotation(), chandelierAt = chandelier->transform.rotation();
    StepTo(t0 + 9);
    EXPECT_EQ(light->transform.rotation(), lampAt);
    EXPECT_EQ(chandelier->transform.rotation(), chandelierAt);
}

// The dots repeat the hat's turn half a second later and with the opposite sign in their local
// rotation: the hat is at 8 after 3 s, the dots at -8 after 3.5 s, and likewise for 13.2 at 18 s
// and 18.5 s.
TEST_F(MapSceneryLoopsTest, MapTwoHatSwaysBetweenEightAndThirteenWithItsDotsBehind) {
    GameObject* hat = Obj(1, "Map2_Hat");
    GameObject* dot = Elem(1, "Map2_HatDots", 7);
    const double t0 = StartAmbient(1);
    // Each leg ends in the frame the next one starts, which moves it by one step.
    StepTo(t0 + 3);
    EXPECT_NEAR(hat->transform.rotation(), 8, 0.01);
    StepTo(t0 + 3.5);
    EXPECT_NEAR(dot->transform.localRotation, -8, 0.01);
    // Starts above any angle the hat reaches, so the first frame replaces it. The loop then shows
    // that the hat never dips below 8 up to 15 s, whichever legs it runs in between.
    float lowest = 100;
    while (Now() < t0 + 15) {
        w.Step(0.05f);
        lowest = std::min(lowest, hat->transform.rotation());
    }
    EXPECT_NEAR(lowest, 8, 0.01);
    StepTo(t0 + 18);
    EXPECT_NEAR(hat->transform.rotation(), 13.2f, 0.01);
    StepTo(t0 + 18.5);
    EXPECT_NEAR(dot->transform.localRotation, -13.2f, 0.01);
}

TEST_F(MapSceneryLoopsTest, MapThreeCrossFadesFromATransparentLightEvenWithoutPresets) {
    Image* light = Img(Obj(2, "Map3_LightBg"));
    Image* dark = Img(Obj(2, "Map3_DarkChair2"));
    // Both images get a grey that the routine must overwrite. Setting only the alpha would leave
    // them tinted, so the checks right after the start compare the whole colour.
    light->color = {0.5f, 0.5f, 0.5f, 1};
    dark->color = {0.2f, 0.2f, 0.2f, 0};
    const double t0 = StartAmbient(2);
    EXPECT_EQ(light->color, Color(1, 1, 1, 0));
    EXPECT_EQ(dark->color, Color::White());
    // The light image is fully in after 3 s and out again by 8 s, with the dark one running
    // opposite to it.
    StepTo(t0 + 3);
    EXPECT_FLOAT_EQ(light->color.a, 1);
    EXPECT_FLOAT_EQ(dark->color.a, 0);
    StepTo(t0 + 8);
    EXPECT_FLOAT_EQ(light->color.a, 0);
    EXPECT_FLOAT_EQ(dark->color.a, 1);
}

TEST_F(MapSceneryLoopsTest, MapFourSweepsItsLightAndSettlesAtRestEvenWhenStopped) {
    GameObject* light = Obj(3, "Map4_LightImage");
    // A rest position away from the origin shows that the sweep returns to where the light was.
    light->transform.localPosition = {-362, 368, 0};
    const double t0 = StartAmbient(3);
    StepTo(t0 + 0.3);
    EXPECT_GT(light->transform.localScale.y, 1.2f);
    EXPECT_LT(Img(Obj(3, "Map4_LightImage2"))->color.a, 1);
    menu->StopRoutine("Map4Ani"); // mid-sweep: the sweep still ends at rest
    StepTo(t0 + 1);
    EXPECT_EQ(light->transform.localPosition, Vec3(-362, 368, 0));
    EXPECT_EQ(light->transform.localScale.y, 1.f);
    EXPECT_FLOAT_EQ(Img(light)->color.a, 1);
    EXPECT_FLOAT_EQ(Img(Obj(3, "Map4_LightImage2"))->color.a, 1);
}

TEST_F(MapSceneryLoopsTest, MapFourSweepsEveryFiveSeconds) {
    GameObject* light = Obj(3, "Map4_LightImage");
    const double t0 = StartAmbient(3);
    // One frame before the second sweep the light must be at rest. At 5.3 s it is 0.3 s into that
    // sweep, the same phase in which the stop test finds it stretched.
    StepTo(t0 + 4.95);
    EXPECT_EQ(light->transform.localScale.y, 1.f);
    StepTo(t0 + 5.3);
    EXPECT_GT(light->transform.localScale.y, 1.2f);
}

TEST_F(MapSceneryLoopsTest, MapsFiveAndSixFlickerTheirFlamesWithoutRest) {
    struct Row { int m; const char* fire; size_t flames; };
    for (const Row& r : {Row{4, "Map5_Fire", 6}, Row{5, "Map6_Fire", 2}}) {
        SCOPED_TRACE(r.fire);
        const double t0 = StartAmbient(r.m);
        const Vec3 stretched{0.9f, 1.2f, 1}, rest{1, 1, 1};
        // Even flames stretch at 0, settle at 0.6; odd ones 0.4 s later.
        struct Check { double at; bool even; Vec3 want; };
        // The times rise, because StepTo only moves forward. Even flames are stretched at 0.6 s,
        // at rest at 1.2 s and stretched again at 1.8 s, so no pause fits between cycles; odd
        // flames reach the first two states at 1.0 s and 1.6 s.
        for (const Check& c : {Check{0.6, true, stretched}, Check{1.0, false, stretched}, Check{1.2, true, rest},
                               Check{1.6, false, rest}, Check{1.8, true, stretched}}) {
            StepTo(t0 + c.at);
            // Starts at 0 or 1 and goes in twos, so one check covers all flames of the same phase.
            for (size_t i = c.even ? 0 : 1; i < r.flames; i += 2) {
                Vec3 s = Elem(r.m, r.fire, i)->transform.localScale;
                // the next tween has taken its first step in the same frame
                EXPECT_NEAR(s.x, c.want.x, 0.005) << "flame " << i << " at " << c.at;
                EXPECT_NEAR(s.y, c.want.y, 0.005) << "flame " << i << " at " << c.at;
            }
        }
    }
}

TEST_F(MapSceneryLoopsTest, MapFivePulsesItsLightAndMapSixRocksItsQuill) {
    Image* bg = Img(Obj(4, "Map5_LightBgImage"));
    // Red with no alpha is a wrong preset on purpose: green has to come back to 1 when the routine
    // starts.
    bg->color = {1, 0, 0, 0};
    const double t0 = StartAmbient(4);
    // Map 6 starts one frame after t0 was taken, so its quill runs 0.05 s behind the times below;
    // the tolerance of 0.2 degrees allows for that.
    StartAmbient(5);
    EXPECT_EQ(bg->color.r, 1.f);
    EXPECT_EQ(bg->color.g, 1.f);
    StepTo(t0 + 3);
    EXPECT_NEAR(Obj(5, "Map6_Quill")->transform.rotation(), -10, 0.2);
    StepTo(t0 + 5);
    // The light falls to an alpha of 0.2 in 5 s and needs another 5 s to return to 1.
    EXPECT_NEAR(bg->color.a, 0.2f, 1e-3);
    StepTo(t0 + 10);
    EXPECT_NEAR(bg->color.a, 1, 1e-3);
}

TEST_F(MapSceneryLoopsTest, MapSevenBulbColoursChaseOneSegmentASecond) {
    const double t0 = StartAmbient(6);
    EXPECT_EQ(Bulb(), "red white blue");
    // Each second every colour moves one segment on and the last wraps to the front: red goes from
    // the first place to the second, then the third, and is back after 3 s.
    const char* want[] = {"red white blue", "blue red white", "white blue red", "red white blue"};
    for (int s = 0; s <= 3; ++s) {
        StepTo(t0 + s);
        EXPECT_EQ(Bulb(), want[s]) << "at " << s << " s";
        // Looks again one frame before the next change, so a colour that switched early or blended
        // would show.
        StepTo(t0 + s + 0.95);
        EXPECT_EQ(Bulb(), want[s]) << "just before " << s + 1 << " s";
    }
    StepTo(t0 + 6); // the garnish's third leg ends at -10
    EXPECT_NEAR(Obj(6, "Map7_DrinkLeaf")->transform.rotation(), -10, 0.2);
}

TEST_F(MapSceneryLoopsTest, MapEightCloudsCrossOnTheirOwnTimes) {
    auto clouds = menu->SceneryList(7, "Map8_Cloud");
    ASSERT_EQ(clouds.size(), 9u);
    const double t0 = StartAmbient(7);
    // The routine only sets the drifts off, so IsRoutineRunning says nothing about whether the
    // clouds still move.
    EXPECT_FALSE(menu->IsRoutineRunning("Map8Ani")); // ended; its drifts go on
    std::vector<std::vector<double>> jumps(9);
    std::vector<float> last(9);
    for (size_t i = 0; i < 9; ++i) last[i] = clouds[i]->transform.localPosition.x;
    // Long enough for two crossings of cloud 2, the slower of the two worked out below: 72 + 64 =
    // 136 s.
    while (Now() < t0 + 140) {
        w.Step(0.1f);
        for (size_t i = 0; i < 9; ++i) {
            const float x = clouds[i]->transform.localPosition.x;
            // Clouds drift towards smaller x, so a rise of more than 1000 in a single step can
            // only be the jump back to the far edge.
            if (x > last[i] + 1000) {
                jumps[i].push_back(Now() - t0);
                // The cloud may already have drifted a little in the frame of its jump, hence the
                // margin of 5 units.
                EXPECT_NEAR(x, MapSceneryLoops::kCrossX, 5) << "cloud " << i;
            }
            last[i] = x;
        }
    }
    for (size_t i = 0; i < 9; ++i) {
        const double first = MapSceneryLoops::kCloudFirstCrossing[i], later = MapSceneryLoops::kCloudCrossing[i];
        // Guards the two indexed reads below; a cloud with fewer jumps stops the test here.
        ASSERT_GE(jumps[i].size(), 2u) << "cloud " << i;
        // A jump is noticed only at the end of a 0.1 s step, so the time can be late by up to one
        // step.
        EXPECT_NEAR(jumps[i][0], first, 0.11) << "cloud " << i;
        EXPECT_NEAR(jumps[i][1], first + later, 0.11) << "cloud " << i;
    }
    // Cloud 3 leaves after 12 s and crosses every 52 s; cloud 2 takes 72 s, then 64.
    EXPECT_NEAR(jumps[3][0], 12, 0.11);
    // The first 12 s plus a full crossing of 52 s.
    EXPECT_NEAR(jumps[3][1], 64, 0.11);
    EXPECT_NEAR(jumps[2][0], 72, 0.11);

    MapSceneryAni::KillLoops(*menu, 7);
    // The routine ended long ago, so KillLoops alone has to remove the drifts.
    for (GameObject* c : clouds) EXPECT_EQ(w.tweens.CountOf(c), 0);
}

TEST_F(MapSceneryLoopsTest, MapNineBoatCrossesFromOneHundredThenFromTheEdge) {
    GameObject* boat = Obj(8, "Map9_Boat");
    ASSERT_TRUE(menu->StartSceneryRoutine("Map9Restart"));
    // The restart places the boat within the starting call, before any frame has run.
    EXPECT_EQ(boat->transform.localPosition.x, 100.f);
    StepTo(0.1);
    const double t0 = Now(); // the ambient routine starts, and the boat sets off at the end of this frame
    StepTo(t0 + 9);
    // Half of the first crossing's 18 s at constant speed covers half of its 1300 units: 100 - 650
    // = -550.
    EXPECT_NEAR(boat->transform.localPosition.x, 100 - 1300 * 0.5, 1);
    EXPECT_EQ(boat->transform.localPosition.y, -200);
    float lastX = boat->transform.localPosition.x;
    std::vector<double> jumps;
    while (Now() < t0 + 60) {
        w.Step(0.05f);
        const float x = boat->transform.localPosition.x;
        if (x > lastX + 1000) jumps.push_back(Now() - t0);
        lastX = x;
    }
    // The first jump comes at 18 s and the second at 18 + 35 = 53 s; a third would fall at 88 s,
    // well past the 60 s watched.
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_NEAR(jumps[0], 18, 0.06);
    EXPECT_NEAR(jumps[1] - jumps[0], 35, 0.06);

    // The map screen's stop ends the boat and leaves the leaves swinging.
    auto leaves = menu->SceneryList(8, "Map9_TreeLeaf");
    for (size_t i = 0; i < 6; ++i) EXPECT_GT(w.tweens.CountOf(leaves[i]), 0) << "leaf " << i;
    MapSceneryAni::KillLoops(*menu, 8);
    EXPECT_EQ(w.tweens.CountOf(boat), 0);
    for (size_t i = 0; i < 6; ++i) EXPECT_GT(w.tweens.CountOf(leaves[i]), 0) << "leaf " << i;
}

// The angles repeat as 5, 7 and 10 over the two groups of three leaves; each leaf takes 3 s out
// and 3 s back to zero.
TEST_F(MapSceneryLoopsTest, MapNineLeavesSwingToTheirAngles) {
    const double t0 = StartAmbient(8);
    StepTo(t0 + 3);
    const float angles[] = {5, 7, 10, 5, 7, 10};
    auto leaves = menu->SceneryList(8, "Map9_TreeLeaf");
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(leaves[i]->transform.rotation(), angles[i], 1e-3) << "leaf " << i;
    StepTo(t0 + 6);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(leaves[i]->transform.rotation(), 0, 1e-3) << "leaf " << i;
}

TEST_F(MapSceneryLoopsTest, KillLoopsCancelsEachMapsEndlessTweensOnly) {
    Obj(0, "Map1_Light")->SetActive(true);
    for (int m = 0; m < 9; ++m) menu->StartSceneryRoutine("Map" + std::to_string(m + 1) + "Ani");
    StepTo(2);
    // The flag tells whether the name stands for a list of objects or a single one, which are
    // looked up by different calls.
    struct Row { int m; const char* name; bool list; };
    const Row endless[] = {{0, "Map1_Light", false},        {0, "Map1_Chandelier", false}, {4, "Map5_LightBgImage", false},
                           {5, "Map6_Quill", false},        {6, "Map7_DrinkLeaf", false},  {7, "Map8_Cloud", true},
                           {8, "Map9_Boat", false}};
    auto objectsOf = [&](const Row& r) {
        return r.list ? menu->SceneryList(r.m, r.name) : std::vector<GameObject*>{Obj(r.m, r.name)};
    };
    // Without this pass the zero counts after the kill would also hold for loops that never
    // started.
    for (const Row& r : endless)
        for (GameObject* o : objectsOf(r)) EXPECT_GT(w.tweens.CountOf(o), 0) << o->name;
    for (int m = 0; m < 9; ++m) {
        // The routine goes first, since one left running could set a new tween on an object just
        // cleared.
        menu->StopRoutine("Map" + std::to_string(m + 1) + "Ani");
        MapSceneryAni::KillLoops(*menu, m);
    }
    for (const Row& r : endless)
        for (GameObject* o : objectsOf(r)) EXPECT_EQ(w.tweens.CountOf(o), 0) << o->name;
    // The leaf tweens are deliberately spared, so the kill must pick its objects and not clear the
    // whole page.
    EXPECT_GT(w.tweens.CountOf(Elem(8, "Map9_TreeLeaf", 0)), 0);
    MapSceneryAni::KillLoops(*menu, 9); // out of range: nothing
    MapSceneryAni::KillLoops(*menu, -1);
    // A page index out of range gives an invalid routine, which the caller can test with Valid.
    EXPECT_FALSE(MapSceneryLoops::Ambient(*menu, 9).Valid());
}

TEST_F(MapSceneryLoopsTest, ShortListsAndMissingObjectsAreSkippedAndTheRestAnimates) {
    // Has to exist before the routines start, or their messages about missing parts would be lost.
    LogCapture log;
    Shorten(4, "Map5_Fire", 4);
    Shorten(1, "Map2_HatDots", 5);
    Shorten(6, "Map7_BulbSplit", 2);
    Shorten(7, "Map8_Cloud", 6);
    Shorten(8, "Map9_TreeLeaf", 3);
    GameObject* quill = Obj(5, "Map6_Quill");
    quill->SetParent(nullptr);
    w.Destroy(quill);
    w.Step(0.f);
    for (int m = 0; m < 9; ++m) menu->StartSceneryRoutine("Map" + std::to_string(m + 1) + "Ani");
    StepTo(2.5);
    // At 2.5 s the chase is in its third second, whose full pattern is "white blue red"; the two
    // remaining segments show its first two colours.
    EXPECT_EQ(Bulb(), "white blue"); // pattern C on the two segments there are
    StepTo(3.5);
    EXPECT_TRUE(log.Contains("Map5_Fire has 4 of 6 elements"));
    EXPECT_TRUE(log.Contains("Map6Ani: no Map6_Quill"));
    for (size_t i = 0; i < 4; ++i) EXPECT_GT(w.tweens.CountOf(Elem(4, "Map5_Fire", i)), 0) << "fire " << i;
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(w.tweens.CountOf(Elem(8, "Map9_TreeLeaf", i)), 0) << "leaf " << i;
    StepTo(3.6);
    // The cycle began about 0.05 s in and the dots need 3.5 s to reach -8, so 3.6 s is just past
    // the end of that leg. Index 4 is the last of the five dots left.
    EXPECT_NEAR(Elem(1, "Map2_HatDots", 4)->transform.localRotation, -8, 0.1);
    for (size_t i = 0; i < 6; ++i) EXPECT_GT(w.tweens.CountOf(Elem(7, "Map8_Cloud", i)), 0) << "cloud " << i;
    EXPECT_GT(w.tweens.CountOf(Obj(8, "Map9_Boat")), 0);
    for (int m = 0; m < 7; ++m) // maps 8 and 9 end one frame after they start
        EXPECT_TRUE(menu->IsRoutineRunning("Map" + std::to_string(m + 1) + "Ani")) << m;
}
