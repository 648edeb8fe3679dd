/*
 * Moves between maps by arrow, swipe and back key, and checks the target map, the status, the
 * click counters and the title routine each move starts. A step past the furthest unlocked map
 * gives LockedMap, and a step back onto it gives Map. A change holds the input lock, so the tests
 * settle between moves unless they want the refusal itself.
 */
#include "ui/NoBlurCanvus.h"

#include "ui/MapScreen.h"

using namespace eng;
using ui::test::MapScreen;

TEST(NoBlurCanvusArrows, OnlyTheWaysThatExistAreShown) {
    MapScreen s(89);
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 8);
    auto& arrows = s.canvas().LeftRightButton;
    EXPECT_TRUE(arrows[0]->activeSelf());
    EXPECT_FALSE(arrows[1]->activeSelf());
    for (int i = 0; i < 8; ++i) {
        // Eight steps lead from map 8 to map 0. Without the Settle after each, the next press
        // would meet the lock and be dropped.
        s.Arrow(0);
        s.Settle();
    }
    EXPECT_EQ(s.db().targetMapID, 0);
    EXPECT_FALSE(arrows[0]->activeSelf());
    EXPECT_TRUE(arrows[1]->activeSelf());
    // Positions are in units of 100 layout units, so half the screen width is screenAspect / 200:
    // the arrow's centre rests on the right edge.
    EXPECT_NEAR(arrows[1]->transform.position().x, Tuner::screenAspect / 200, 1e-3);
}

TEST(NoBlurCanvusArrows, ClicksCountArrowPressesNotSwipes) {
    MapScreen s(89);
    s.OnMap();
    s.g().Press("/NoBlurCanvus/MapArrows/LeftButton");
    s.Settle();
    s.g().Press("/NoBlurCanvus/MapArrows/LeftButton");
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 6);
    EXPECT_EQ(s.db().clickChangeMap, 2);
    // Moving right by more than dragDistance goes down a map, as the left arrow does, but raises
    // swapChangeMap instead.
    s.Swipe(s.menu().dragDistance + 20);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 5);
    EXPECT_EQ(s.db().clickChangeMap, 2);
    EXPECT_EQ(s.db().swapChangeMap, 1);
    s.Arrow(1);
    EXPECT_EQ(s.db().clickChangeMap, 3);
    s.Arrow(1); // refused: the change holds the lock
    EXPECT_EQ(s.db().clickChangeMap, 3);
    EXPECT_EQ(s.db().targetMapID, 6);
}

TEST(NoBlurCanvusArrows, HiddenArrowsStayOffScreenOnEveryScreen) {
    const float halfBox = 120; // layout units, half an arrow's width
    for (float aspect : {600.f, 1049.f, 1278.f, 1704.f, 2272.f, 3000.f})
        for (int side : {0, 1}) {
            float out = std::abs(NoBlurCanvus::ArrowOutX(side, aspect)) * 100;
            // The arrow's inner edge must clear the screen edge. At 1704 the edge is at 852, so
            // the centre has to be at least 972 out.
            EXPECT_GE(out - halfBox, aspect / 2) << aspect << " side " << side;
            EXPECT_FLOAT_EQ(std::abs(NoBlurCanvus::ArrowInX(side, aspect)) * 100, aspect / 2);
        }
}

TEST(NoBlurCanvusMaps, LockedMapTable) {
    MapScreen s(15); // furthest unlocked map: 2
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 2);
    s.Arrow(1);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::LockedMap);
    EXPECT_TRUE(s.canvas().IsRoutineRunning("LockMap"));
    s.Settle();
    Text* title = s.canvas().BlockText->GetComponent<Text>();
    EXPECT_EQ(title->text, "Dressing Room");
    s.Arrow(1);
    EXPECT_EQ(title->text, "Aromatic Cellar") << "further along: the text changes at once";
    EXPECT_EQ(s.Status(), GameScene::StayInScene::LockedMap);
    s.Settle();
    s.Arrow(0);
    // From map 4 this leads to map 3, still beyond the furthest unlocked map 2, so the overlay
    // stays. Only the next step lifts it.
    EXPECT_EQ(s.Status(), GameScene::StayInScene::LockedMap);
    s.Settle();
    s.Arrow(0);
    EXPECT_EQ(s.db().targetMapID, 2);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Map);
    EXPECT_TRUE(s.canvas().IsRoutineRunning("unLockMap"));
    s.Settle();
    s.Arrow(0);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 1);
    // The title routine outlasts the input lock, so it is still running after Settle.
    EXPECT_TRUE(s.canvas().IsRoutineRunning("changeMapText")) << "between unlocked maps: the title pops up";
}

TEST(NoBlurCanvusMaps, BackKeyOnALockedMapReturnsToTheFurthestUnlocked) {
    MapScreen s(65); // map 7
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 7);
    s.Arrow(1);
    s.Settle();
    ASSERT_EQ(s.Status(), GameScene::StayInScene::LockedMap);
    s.Back();
    s.g().Frames(1);
    EXPECT_EQ(s.db().targetMapID, 7);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Map);
    EXPECT_EQ(s.db().clickChangeMap, 1) << "the way back is no click";
    // Long enough for the title to reach its pop height, yet short enough to catch it before it
    // hides.
    s.g().Seconds(0.25f);
    EXPECT_NEAR(s.canvas().BlockText->transform.position().y, NoBlurCanvus::kBlockTextPopY, 1e-3);
    EXPECT_EQ(s.canvas().BlockText->GetComponent<Text>()->text, "In The Clouds");
    s.g().Seconds(1.5f);
    EXPECT_FALSE(s.canvas().BlockText->activeSelf());
    EXPECT_FALSE(s.canvas().BlandBoard->activeSelf());
}

// A unit test of the handler: on the first map no input leads to it (the back
// key there goes home).
TEST(NoBlurCanvusMaps, MapToUnlockMapOnTheFirstMapDoesNothing) {
    MapScreen s(0);
    s.OnMap();
    s.canvas().MapToUnlockMap();
    EXPECT_EQ(s.db().targetMapID, 0);
    // A refused move must not take the lock, since no transition would follow to release it.
    EXPECT_FALSE(GameScene::changing);
}
