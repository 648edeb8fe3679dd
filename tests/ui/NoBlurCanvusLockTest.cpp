/*
 * Checks the overlay that covers a locked map and the title that pops up between unlocked maps.
 * Both use BlockText, and the overlay shares BlandBoard with other owners, so the tests overlap
 * two uses and check which one prevails.
 */
#include "ui/NoBlurCanvus.h"

#include "ui/Dimmer.h"
#include "ui/MapScreen.h"

using namespace eng;
using ui::test::MapScreen;

TEST(NoBlurCanvusLock, OverlayRisesWithTheLockedTitle) {
    // Level 2 is the last of map 0, so one step right reaches map 1 while it is locked.
    MapScreen s(2);
    s.OnMap();
    s.Arrow(1);
    s.g().Seconds(1);
    NoBlurCanvus& c = s.canvas();
    EXPECT_TRUE(c.BlandBoard->activeSelf());
    EXPECT_NEAR(c.BlandBoard->GetComponent<Image>()->color.a, 0.7f, 1e-4);
    EXPECT_NEAR(c.BlockLock->transform.localScale.x, 1, 1e-4);
    EXPECT_NEAR(c.BlockText->transform.position().y, NoBlurCanvus::kBlockTextLockedY, 1e-3);
    EXPECT_EQ(c.BlockText->GetComponent<Text>()->text, "Desert Dawn");
}

TEST(NoBlurCanvusLock, TwoQuickTitleChangesShowTheSecondForItsFullTime) {
    MapScreen s(35);
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 4);
    s.Arrow(0);
    s.Settle(); // 0.3 s of lock and half a second more
    s.Arrow(0);
    // The first change began about 0.8 s before the second, so this is 1.8 s into it. A title
    // lasts less than 1.6 s, so the first one's hiding, if still pending, would have removed the
    // text by now.
    s.g().Seconds(1.0f);
    NoBlurCanvus& c = s.canvas();
    EXPECT_TRUE(c.BlockText->activeSelf());
    EXPECT_EQ(c.BlockText->GetComponent<Text>()->text, "Lovely Bistro");
    EXPECT_NEAR(c.BlockText->transform.localScale.x, 1, 0.05);
    s.g().Seconds(0.6f);
    EXPECT_FALSE(c.BlockText->activeSelf());
}

// Another overlay's dimmer (a panel over the locked map) outlives the lowering
// of the lock overlay and goes off only with its own owner.
TEST(NoBlurCanvusLock, LoweringLeavesAnotherOwnersDimmerOn) {
    MapScreen s(2);
    s.OnMap();
    s.Arrow(1);
    s.Settle();
    GameObject* board = s.canvas().BlandBoard.Get();
    int other = 0;
    // An alpha of 0.5 instead of the lock overlay's 0.7 tells below whose dimmer is left.
    Dimmer::Show(board, &other, {.toAlpha = 0.5f});
    s.g().Seconds(0.3f);
    s.Back();
    s.g().Seconds(1.5f);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Map);
    EXPECT_NEAR(s.canvas().BlockLock->transform.localScale.x, 0, 1e-4);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_NEAR(board->GetComponent<Image>()->color.a, 0.5f, 1e-4);
    Dimmer::Hide(board, &other, {});
    s.g().Seconds(0.3f);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_FALSE(Dimmer::HeldOn(board));
}
