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

// The panel's decline button reaches the flow through the scene binding.
TEST(CreateLevelButton, PanelButtonsCallTheFlow) {
    FlowScene s;
    s.flow().reviveState = CreateLevel::ReviveState::Counting;
    GameScene::changing = false;
    s.Find("/NoBlurCanvus/ReviveGroup")->SetActive(true);
    ASSERT_TRUE(s.game.Press("/NoBlurCanvus/ReviveGroup/NoReviveButton"));
    EXPECT_EQ(s.flow().reviveState, CreateLevel::ReviveState::Declining);
}
