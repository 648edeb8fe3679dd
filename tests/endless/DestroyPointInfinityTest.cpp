// The endless clean-up below the screen, on a run entered as a player does.
#include "endless/DestroyPointInfinity.h"

#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "support/EndlessEntry.h"

#include <gtest/gtest.h>

using eng::test::GameHarness;

namespace {
/// Home, the endless button, the run's opening floors built.
void EnterTheRun(GameHarness& game) {
    ASSERT_NE(eng::test::EnterEndless(game), nullptr);
    ASSERT_NE(BuildInfinity::instance, nullptr);
}
int FloorsAlive() {
    eng::GameObject* run = CreateLevelInfinity::CurrentLevel.Get();
    return run ? static_cast<int>(run->GetComponentsInChildren<FloorData>(true).size()) : 0;
}
} // namespace

TEST(DestroyPointInfinity, TheFloorThatLeavesGoesWithItsOwnCupOnce) {
    GameHarness game;
    EnterTheRun(game);
    BuildInfinity* b = BuildInfinity::instance;
    ASSERT_EQ(b->cupList.size(), 4u);
    const int alive = FloorsAlive();
    eng::GameObject* second = b->cupList[1].Get();
    // The start floor (slab and side pieces, several "Floor" colliders) scrolls into the trigger.
    GlassBallInfinity::instance->World->transform.localPosition.y -= 9.2f;
    game.Frames(3);
    ASSERT_EQ(b->cupList.size(), 3u);
    EXPECT_EQ(b->cupList.front().Get(), second) << "its own cup left the list, not another";
    EXPECT_EQ(FloorsAlive(), alive - 1) << "the floor itself is destroyed";
    game.Frames(10);
    EXPECT_EQ(b->cupList.size(), 3u) << "a floor counts once";
}

TEST(DestroyPointInfinity, EmptyCupListIsLeftAlone) {
    GameHarness game;
    EnterTheRun(game);
    BuildInfinity::instance->cupList.clear();
    GlassBallInfinity::instance->World->transform.localPosition.y -= 9.2f;
    game.Frames(3);
    EXPECT_TRUE(BuildInfinity::instance->cupList.empty());
}

TEST(BuildInfinityRebase, TheWorldMovesBackAndNothingMovesOnScreen) {
    GameHarness game;
    EnterTheRun(game);
    BuildInfinity* b = BuildInfinity::instance;
    eng::GameObject* world = GlassBallInfinity::instance->World.Get();
    eng::GameObject* cup = b->cupList.back().Get();
    const eng::Vec3 before = cup->transform.position();
    const eng::Vec3 builder = b->transform().position();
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
    EXPECT_EQ(b->bossStartPlace, first);
    bool sawBoss = false;
    for (auto& c : b->cupList) {
        auto* fd = c && c->Parent() ? c->Parent()->GetComponent<FloorData>() : nullptr;
        auto* pc = c ? c->GetComponent<PlayerCup>() : nullptr;
        if (!fd || !pc) continue;
        EXPECT_EQ(pc->inBoss, fd->FloorPoint >= first) << "floor " << fd->FloorPoint;
        sawBoss = sawBoss || pc->inBoss;
        if (pc->inBoss) {
            EXPECT_LT(pc->bossType, 6) << "the first area's pattern is of the first tier";
        }
    }
    EXPECT_TRUE(sawBoss);
    auto db = game.Value("records.GameDb.createBossCount");
    int areas = 0;
    for (auto& v : db) areas += v.get<int>();
    EXPECT_EQ(areas, 1);
}
