#include "play/CreateLevel.h"

#include "PlayScene.h"
#include "platform/ui/EventTrigger.h"

#include <cstdlib>
#include <filesystem>

using play::test::PlayScene;

// The hub view's own flow: the copy goes under /CreateLevelPoint, the hub's
// shoot area shoots, and the level is drawn under the game's interface.
TEST(CreateLevel, HubViewFlowPlaysAndDrawsALevel) {
    PlayScene s;
    s.Enter(11);
    ASSERT_TRUE(s.flow().CurrentLevel);
    EXPECT_EQ(s.flow().CurrentLevel->Parent(), s.game.world().Find("/CreateLevelPoint"));
    ASSERT_TRUE(GameScene::instance && GameScene::instance->ShootButton);
    auto* shoot = GameScene::instance->ShootButton->GetComponent<eng::EventTrigger>();
    ASSERT_NE(shoot, nullptr);
    s.game.Frames(30);
    auto png = s.game.DataDir() / "level12.png";
    ASSERT_TRUE(s.game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::string(keep) + "/level12_in_play.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // A press on the hub's shoot area sends the ball up out of its cup.
    ASSERT_TRUE(s.ball().inCup);
    shoot->Fire(eng::EventTriggerType::PointerDown);
    EXPECT_TRUE(s.RunUntil([&] { return !s.ball().inCup; }, 120));
}
