#include "ui/NoBlurCanvus.h"

#include "ui/MapScreen.h"

using namespace eng;
using ui::test::MapScreen;

TEST(NoBlurCanvusLock, OverlayRisesWithTheLockedTitle) {
    MapScreen s(2);
    s.OnMap();
    s.canvas().MapUp();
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
    s.canvas().MapDown();
    s.Settle(); // 0.3 s of lock and half a second more
    s.canvas().MapDown();
    s.g().Seconds(1.0f);
    NoBlurCanvus& c = s.canvas();
    EXPECT_TRUE(c.BlockText->activeSelf());
    EXPECT_EQ(c.BlockText->GetComponent<Text>()->text, "Lovely Bistro");
    EXPECT_NEAR(c.BlockText->transform.localScale.x, 1, 0.05);
    s.g().Seconds(0.6f);
    EXPECT_FALSE(c.BlockText->activeSelf());
}
