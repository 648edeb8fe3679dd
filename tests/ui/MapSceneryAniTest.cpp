/*
 * Tests the map pages' scenery routines together with SceneProblems, the check that lists what a
 * page lacks for them. Most tests take elements, objects or images away from the fixture's stage,
 * then read the problem list or start routines by name and step the world's time forward. The last
 * test applies the same check to the scene that the game harness boots.
 */
#include "ui/MapSceneryAni.h"

#include "support/GameHarness.h"
#include "ui/SceneryFixture.h"

#include <gtest/gtest.h>

using namespace eng;
using scenerytest::SceneryWorld;

namespace {

struct MapSceneryAniTest : SceneryWorld {
    // Matches by substring, so a bare object name such as Map2_Cactus catches any problem line
    // that mentions it.
    bool HasProblem(int m, const std::string& fragment) {
        for (const std::string& p : MapSceneryAni::SceneProblems(*menu, m))
            if (p.find(fragment) != std::string::npos) return true;
        return false;
    }
};

// Gives each problem its own indented line; an empty list yields an empty string, so the result
// can be appended to any failure message.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

} // namespace

TEST_F(MapSceneryAniTest, AllTwentySevenRoutinesAreRegisteredByName) {
    Obj(0, "Map1_Light")->SetActive(true);
    for (int m = 0; m < 9; ++m)
        for (const char* kind : {"OpenAni", "Restart", "Ani"}) {
            // Pages are indexed from 0 but named from 1: m = 0 with "OpenAni" gives Map1OpenAni,
            // and m = 8 gives the Map9 names.
            const std::string name = "Map" + std::to_string(m + 1) + kind;
            EXPECT_TRUE(menu->StartSceneryRoutine(name)) << name;
        }
    EXPECT_FALSE(menu->StartSceneryRoutine("Map10Ani"));
}

TEST_F(MapSceneryAniTest, ACompletePageHasNoProblems) {
    for (int m = 0; m < 9; ++m) EXPECT_TRUE(MapSceneryAni::SceneProblems(*menu, m).empty()) << "map " << m + 1 << Joined(MapSceneryAni::SceneProblems(*menu, m));
    // Index 9 is one past the last page and also yields an empty list, so an empty result alone
    // does not prove that a page exists.
    EXPECT_TRUE(MapSceneryAni::SceneProblems(*menu, 9).empty());
}

TEST_F(MapSceneryAniTest, ProblemsNameWhatThePageLacks) {
    // A list shorter than its tables.
    Shorten(1, "Map2_Banner", 1);
    EXPECT_TRUE(HasProblem(1, "Map2_Banner has 1 elements; its routines need 2"));
    Shorten(4, "Map5_Fire", 5);
    EXPECT_TRUE(HasProblem(4, "Map5_Fire has 5 elements; its routines need 6"));
    Shorten(7, "Map8_Cloud", 8);
    EXPECT_TRUE(HasProblem(7, "Map8_Cloud has 8 elements; its routines need 9"));
    // A walked list may be empty.
    Shorten(1, "Map2_Cactus", 0);
    // Page 1 still reports its short banner list here, so the check looks for the cactus name
    // instead of expecting no problems.
    EXPECT_FALSE(HasProblem(1, "Map2_Cactus"));

    // A missing object.
    GameObject* chair = Obj(0, "Map1_Chair");
    chair->SetParent(nullptr);
    w.Destroy(chair);
    w.Step(0.f);
    EXPECT_TRUE(HasProblem(0, "Map1_Chair is missing"));

    // A popped object outside the scenery list would not pop again after a close.
    std::erase_if(menu->MapAll(2), [&](const Handle<GameObject>& h) { return h.Get() == Obj(2, "Map3_Food"); });
    // The object itself is still on the page; only its entry in the list is gone.
    EXPECT_TRUE(HasProblem(2, "Map3_Food pops but is not in Map3_All"));

    // A coloured object without an image.
    w.Destroy(Img(Obj(2, "Map3_LightBg")));
    w.Destroy(Img(Elem(6, "Map7_BulbSplit", 2)));
    w.Step(0.f);
    EXPECT_TRUE(HasProblem(2, "Map3_LightBg has no image"));
    EXPECT_TRUE(HasProblem(6, "Map7_BulbSplit_2 has no image"));
}

// The ambient routines are reached through the opening ones, so finding Map2Ani and Map6Ani
// running shows that the short lists did not stop the openings midway.
TEST_F(MapSceneryAniTest, AShortListStillReachesTheAmbientRoutineInPlay) {
    Shorten(1, "Map2_Banner", 1);
    Shorten(5, "Map6_Cloth", 1);
    Shorten(7, "Map8_Mountain", 3);
    menu->StartSceneryRoutine("Map2OpenAni");
    menu->StartSceneryRoutine("Map6OpenAni");
    menu->StartSceneryRoutine("Map8OpenAni");
    StepTo(1.3);
    EXPECT_TRUE(menu->IsRoutineRunning("Map2Ani"));
    EXPECT_TRUE(menu->IsRoutineRunning("Map6Ani"));
    EXPECT_GT(w.tweens.CountOf(Elem(7, "Map8_Cloud", 0)), 0); // map 8's drifts set off
    StepTo(2.1); // the quill's pop, the last of map 6, has settled
    EXPECT_EQ(Obj(5, "Map6_Quill")->transform.localScale, Vec3(1, 1, 1));
}

TEST_F(MapSceneryAniTest, OpeningTwiceLeavesOneAmbientCycle) {
    menu->StartSceneryRoutine("Map7OpenAni");
    StepTo(0.5);
    menu->StartSceneryRoutine("Map7OpenAni");
    StepTo(2);
    // Counts every routine in the world, so a leftover first opening would fail this as surely as
    // a second ambient cycle.
    EXPECT_EQ(w.routines.Count(), 1u);
    EXPECT_TRUE(menu->IsRoutineRunning("Map7Ani"));
}

// The routines above run on a small stage; the game scene's own nine pages
// must hold every object they address.
TEST(MapSceneryScene, EveryPageOfTheGameSceneHoldsWhatItsRoutinesAddress) {
    eng::test::GameHarness g;
    g.Frames(2);
    ASSERT_NE(LevelMenu::instance, nullptr);
    for (int m = 0; m < 9; ++m) {
        auto problems = MapSceneryAni::SceneProblems(*LevelMenu::instance, m);
        EXPECT_TRUE(problems.empty()) << "map " << m + 1 << ":" << Joined(problems);
    }
}
