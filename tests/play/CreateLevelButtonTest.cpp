#include "play/CreateLevelButton.h"

#include "FlowScene.h"

using play::test::FlowScene;

TEST(CreateLevelButton, HandlersByBuild) {
    EXPECT_TRUE(CreateLevelButton::Known("reviveButton"));
    EXPECT_TRUE(CreateLevelButton::Known("noReviveButton"));
    EXPECT_FALSE(CreateLevelButton::Known("createLevel"));
#ifdef NDEBUG
    EXPECT_FALSE(CreateLevelButton::Known("FastWin"));
    EXPECT_FALSE(CreateLevelButton::Known("FastLose"));
#else
    EXPECT_TRUE(CreateLevelButton::Known("FastWin"));
    EXPECT_TRUE(CreateLevelButton::Known("FastLose"));
#endif
}

// The panel's decline button reaches the flow through the scene binding: a
// player's press on it once the offer has popped in and counts down.
TEST(CreateLevelButton, PanelButtonsCallTheFlow) {
    FlowScene s;
    ASSERT_TRUE(s.EnterAndSettle(5));
    ASSERT_TRUE(s.play.RunUntil([] { return CreateLevel::HasVideo(); }, 60));
    GlassBall::nowCupNumber = 1; // below halfway: a floor touch brings the offer
    ASSERT_TRUE(s.play.MissAShot());
    ASSERT_TRUE(s.play.RunUntil([&] { return s.flow().reviveState == CreateLevel::ReviveState::Counting; }, 180));
    ASSERT_TRUE(s.game.Press("/NoBlurCanvus/ReviveGroup/NoReviveButton"));
    EXPECT_EQ(s.flow().reviveState, CreateLevel::ReviveState::Declining);
}
