// The endless clean-up below the screen, on a run entered as a player does.
#include "endless/DestroyPointInfinity.h"

#include "endless/BuildInfinity.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/Random.h"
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

// A side piece knocked off an edge floor falls far below it and can reach
// the clean-up while the ball still rests on that floor: the piece leaves
// the floor (and the ball in its glass) alone; the floor goes with its slab.
TEST(DestroyPointInfinity, AFallenSidePieceLeavesItsFloor) {
    GameHarness game;
    EnterTheRun(game);
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    PlayerCup* pc = ball->Cup();
    ASSERT_NE(pc, nullptr);
    auto* slab = pc->Floor ? pc->Floor->GetComponent<Floor>() : nullptr;
    ASSERT_TRUE(slab && !slab->LeftFallFloor.empty());
    eng::GameObject* piece = slab->LeftFallFloor.front().Get();
    eng::GameObject* trigger = CreateLevelInfinity::CurrentLevel->Find("DestroyPoint");
    ASSERT_TRUE(piece && trigger);
    const size_t listed = BuildInfinity::instance->cupList.size();
    const int alive = FloorsAlive();
    const eng::Vec3 at = piece->transform.position();
    piece->transform.SetPosition({at.x, trigger->transform.position().y, at.z});
    game.Frames(3);
    EXPECT_EQ(FloorsAlive(), alive);
    EXPECT_EQ(BuildInfinity::instance->cupList.size(), listed);
    EXPECT_EQ(GlassBallInfinity::instance, ball) << "the ball is still in play";
}
