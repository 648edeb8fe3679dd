/*
 * Scrolls the world 9.2 units down in a running level, so that the start floor reaches the
 * trigger, and checks what that does to the front of the cup list.
 */
#include "play/DestroyPoint.h"

#include "PlayScene.h"

using play::test::PlayScene;

TEST(DestroyPoint, EachFloorThatLeavesDropsItsOwnCupOnce) {
    PlayScene s;
    s.Enter(1);
    BuildFloors* b = BuildFloors::instance;
    size_t n = b->cupList.size();
    eng::GameObject* second = s.Cup(1);
    // Scroll the start floor, slab and side pieces alike, into the trigger.
    eng::GameObject* world = s.ball().World.Get();
    world->transform.localPosition.y -= 9.2f;
    s.game.Frames(3);
    ASSERT_EQ(b->cupList.size(), n - 1);
    // The old second cup must now lead, which proves the entry went from the front.
    EXPECT_EQ(b->cupList.front().Get(), second);
    s.game.Frames(10);
    EXPECT_EQ(b->cupList.size(), n - 1) << "a floor staying in the trigger counts once";
}

TEST(DestroyPoint, EmptyCupListIsLeftAlone) {
    PlayScene s;
    s.Enter(1);
    BuildFloors::instance->cupList.clear();
    s.ball().World->transform.localPosition.y -= 9.2f;
    s.game.Frames(3);
    EXPECT_TRUE(BuildFloors::instance->cupList.empty());
}
