#include "PanelScene.h"
#include "platform/native/NativeHelper.h"
#include "platform/storage/Files.h"
#include "platform/ui/Image.h"
#include "play/Bland.h"
#include "ui/Dimmer.h"
#include "ui/MapGroup.h"
#include "ui/PanelLook.h"
#include "levels/Tuner.h"

#include <cmath>

using namespace eng;
using namespace paneltest;

namespace {
class PostcardTest : public PanelScene {
protected:
    /// Runs the map pass of map m until the card waits.
    void PassMap(int m) {
        Db().targetMapID = m;
        GameScene::changing = true;
        canvas->StartRoutine(canvas->MapPassAni());
    }
    bool UntilWaiting(float limit = 6) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !canvas->PostCardWaiting(); ++i) g->Frames(1);
        return canvas->PostCardWaiting();
    }
};
} // namespace

TEST_F(PostcardTest, TheCardComesUpDressedForItsMap) {
    PassMap(2);
    EXPECT_EQ(Now(), Status::Share);
    EXPECT_TRUE(GameScene::changing);
    ASSERT_TRUE(UntilWaiting());
    EXPECT_FALSE(GameScene::changing);
    EXPECT_EQ(canvas->PostCard->GetComponent<Image>()->sprite, "postcard/map3");
    EXPECT_EQ(canvas->Banner[0]->GetComponent<Image>()->color, Tuner::UIColors[2][6]);
    EXPECT_EQ(canvas->Banner[2]->GetComponent<Image>()->color, Tuner::UIColors[2][8]);
    EXPECT_TRUE(canvas->ShareCloseButton->activeSelf());
    EXPECT_TRUE(Bland::Held());
    EXPECT_NEAR(canvas->BlandBoard->GetComponent<Image>()->color.a, 235.f / 255.f, 1e-3f);
    // Every button of the map was ticked: labels shrunk away.
    auto* group = GameScene::instance->maps[2]->GetComponent<MapGroup>();
    ASSERT_NE(group, nullptr);
    for (auto& b : group->Buttons)
        if (GameObject* label = PanelLook::Label(b.Get())) {
            EXPECT_NEAR(label->transform.localScale.x, 0, 1e-4f);
        }
}

TEST_F(PostcardTest, ShareWritesThePictureAndHandsItOnWithTheTextAndLink) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Db().sharePostCard.assign(9, 0);
    canvas->Share();
    g->Frames(2);
    EXPECT_EQ(Db().sharePostCard[0], 1);
    auto png = Files::ReadBytes(NoBlurCanvus::PostCardFile);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    auto shared = Files::ReadText(NativeHelper::kSharedText);
    ASSERT_TRUE(shared);
    EXPECT_NE(shared->find("Share it with your friends :)"), std::string::npos);
    EXPECT_NE(shared->find("https://vardune.example/tamblo"), std::string::npos);
    EXPECT_TRUE(Files::FileExists(NativeHelper::kSharedImage));
    // Sharing leaves the card up; repeated shares count again.
    EXPECT_EQ(Now(), Status::Share);
    canvas->Share();
    EXPECT_EQ(Db().sharePostCard[0], 2);
    EXPECT_EQ(Db().targetMapID, 0);
}

TEST_F(PostcardTest, CloseMovesToTheNextMapOnce) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Db().sharePostCard.assign(9, 0);
    canvas->MapUpAndUnlockNoShare();
    canvas->MapUpAndUnlockNoShare();
    EXPECT_EQ(Db().targetMapID, 1);
    canvas->Share(); // too late: the card is leaving
    EXPECT_EQ(Db().sharePostCard[0], 0);
    ASSERT_TRUE(UntilUnlocked());
    g->app().ScriptBack();
    Seconds(1);
    EXPECT_EQ(Db().targetMapID, 1);
    EXPECT_EQ(Now(), Status::Map);
    EXPECT_TRUE(GameScene::inMap);
    EXPECT_FALSE(canvas->PostCard->activeSelf());
    EXPECT_FALSE(canvas->BlandBoard->activeSelf());
    EXPECT_FALSE(Dimmer::Held());
    EXPECT_TRUE(GameScene::instance->maps[1]->activeSelf());
}

TEST_F(PostcardTest, CloseAndShareWaitForTheCard) {
    PassMap(0);
    Seconds(1.8f); // the card is still coming in; its close button is up
    ASSERT_TRUE(canvas->ShareCloseButton->activeSelf());
    Db().sharePostCard.assign(9, 0);
    canvas->MapUpAndUnlockNoShare();
    canvas->Share();
    g->app().ScriptBack();
    EXPECT_EQ(Db().targetMapID, 0);
    EXPECT_EQ(Db().sharePostCard[0], 0);
    EXPECT_EQ(Now(), Status::Share);
}

TEST_F(PostcardTest, NeverPastTheLastMap) {
    GameScene::instance->SceneStatus = Status::Map;
    PassMap(8);
    g->Frames(2);
    EXPECT_EQ(Db().targetMapID, 8);
    EXPECT_EQ(Now(), Status::Map);
    EXPECT_FALSE(GameScene::changing);
    canvas->MapUpAndUnlockNoShare();
    EXPECT_EQ(Db().targetMapID, 8);
}

TEST_F(PostcardTest, TheCardBobsUntilTheCloseStarts) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Seconds(1);
    const float y0 = canvas->PostCard->transform.position().y;
    Seconds(0.7f);
    EXPECT_GT(std::abs(canvas->PostCard->transform.position().y - y0), 0.01f);
    canvas->MapUpAndUnlockNoShare();
    Seconds(1);
    EXPECT_NEAR(canvas->PostCard->transform.position().y, 20, 1e-3f);
}

TEST_F(PostcardTest, ShotOfThePostcard) {
    if (GameObject* home = Find("/NoBlurCanvus/Home")) home->SetActive(false);
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Seconds(0.6f);
    Shot("postcard.png");
}
