#include "PanelScene.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "levels/Tuner.h"
#include "platform/anim/Tween.h"
#include "platform/native/NativeHelper.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "ui/Dimmer.h"

#include <string>
#include <vector>

using namespace eng;
using namespace paneltest;

namespace {
class PanelsTest : public PanelScene {
protected:
    void Open(int type, int post = 0) {
        canvas->StartRoutine(canvas->openJohnOrFB(type, post));
        g->Frames(1);
    }
    GameObject* Board() { return canvas->BlandBoard.Get(); }
};
} // namespace

// Each type shows its own objects. Closing 0 and 4 ends on the map; closing
// 1..3 hands the won level on to the level flow (here a replay, which the
// flow takes back to the map).
TEST_F(PanelsTest, TypesShowTheirPartsAndEndOnTheirScreens) {
    struct Row {
        int type, post;
        bool goesOn;
    };
    const Row rows[] = {{0, 0, false}, {1, 0, true}, {2, 0, true}, {3, 0, true}, {4, 5, false}};
    Db().UnlockedLevel = 50;
    Db().GameLevel = 10;
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type));
        CreateLevel::instance->lastOutcome = CreateLevel::WinOutcome::None;
        Open(r.type, r.post);
        EXPECT_EQ(Now(), Status::JohnOrFB);
        EXPECT_TRUE(GameScene::changing);
        EXPECT_TRUE(Board()->activeSelf());
        EXPECT_TRUE(Bland::Held());
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_EQ(canvas->nowJohnType, r.type);
        EXPECT_FALSE(GameScene::inMap);
        GameObject* group = r.type >= 3 ? canvas->FBGroup.Get() : canvas->JohnGroup.Get();
        EXPECT_TRUE(group->activeSelf());
        EXPECT_EQ(canvas->CloseJohnButton->activeSelf(), r.type == 2);
        canvas->closeJohnOrFB();
        EXPECT_TRUE(GameScene::changing);
        Seconds(1.2f);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_EQ(CreateLevel::instance->lastOutcome,
                  r.goesOn ? CreateLevel::WinOutcome::Map : CreateLevel::WinOutcome::None);
        EXPECT_EQ(Now(), Status::Map);
        EXPECT_TRUE(GameScene::inMap);
        EXPECT_FALSE(group->activeSelf());
        EXPECT_FALSE(Board()->activeSelf());
        EXPECT_FALSE(Dimmer::Held());
    }
}

TEST_F(PanelsTest, TheBackKeyWaitsForThePopIns) {
    Open(0);
    Seconds(0.5f); // JOHN is popping in
    ASSERT_TRUE(GameScene::changing);
    g->app().ScriptBack();
    g->Frames(2);
    EXPECT_EQ(canvas->nowJohnType, 0);
    EXPECT_TRUE(canvas->JohnGroup->activeSelf());
    ASSERT_TRUE(UntilUnlocked());
    g->app().ScriptBack();
    Seconds(1);
    EXPECT_FALSE(canvas->JohnGroup->activeSelf());
    EXPECT_EQ(Now(), Status::Map);
}

TEST_F(PanelsTest, TheSocialFigureComesBackToItsPlace) {
    // Replays: each close's win only takes the level flow back to the map.
    Db().UnlockedLevel = 50;
    Db().GameLevel = 10;
    GameObject* figure = canvas->John[3].Get();
    const Vec3 rest = figure->transform.position();
    for (int i = 0; i < 3; ++i) {
        Open(3);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_NEAR(figure->transform.position().y, rest.y - 1, 1e-4f);
        canvas->closeJohnOrFB();
        Seconds(1.2f);
    }
    EXPECT_NEAR(figure->transform.position().y, rest.y, 1e-4f);
}

TEST_F(PanelsTest, ACocktailPostUsesThePaletteAndPictureOfItsMap) {
    Open(4, 9);
    ASSERT_TRUE(UntilUnlocked());
    EXPECT_EQ(canvas->FBButtonID, 9);
    EXPECT_TRUE(canvas->FBCocktailImage[8]->activeSelf());
    EXPECT_EQ(canvas->FBButtonBG->GetComponent<Image>()->color, Tuner::UIColors[8][12]);
    EXPECT_EQ(canvas->FBButtonFloor->GetComponent<Image>()->color, Tuner::UIColors[8][13]);
    EXPECT_EQ(canvas->FBTitleText->GetComponent<Text>()->text, TechMgr::Remote()->Config().FBTitleText_009);
    canvas->closeJohnOrFB();
    Seconds(1.2f);
    EXPECT_FALSE(canvas->FBCocktailImage[8]->activeSelf());
}

TEST_F(PanelsTest, ACocktailPostOutsideOneToNineIsRefused) {
    for (int post : {0, 10, -1}) {
        SCOPED_TRACE(post);
        GameScene::instance->SceneStatus = Status::Map;
        Open(4, post);
        g->Frames(2);
        EXPECT_EQ(Now(), Status::Map);
        EXPECT_FALSE(GameScene::changing);
        EXPECT_FALSE(canvas->FBGroup->activeSelf());
    }
    Open(7);
    g->Frames(2);
    EXPECT_FALSE(GameScene::changing);
}

// A pulse's tweens outlive its routine: every close must stop them, or the
// button swells back while it shrinks away.
TEST_F(PanelsTest, EveryCloseCancelsItsPulse) {
    // Replays: a close of 2 or 3 only takes the level flow back to the map.
    Db().UnlockedLevel = 50;
    Db().GameLevel = 10;
    for (int type : {2, 3, 4}) {
        SCOPED_TRACE(type);
        Open(type, type == 4 ? 2 : 0);
        ASSERT_TRUE(UntilUnlocked());
        GameObject* button = type == 2 ? canvas->RateUsButton.Get() : type == 3 ? canvas->FBPageButton.Get() : canvas->FBButton.Get();
        Seconds(0.3f); // mid-swell
        canvas->closeJohnOrFB();
        Seconds(1.5f);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_NEAR(type == 4 || type == 3 ? button->transform.localScale.x : button->transform.localScale.y, 0, 1e-4f);
        EXPECT_EQ(g->world().tweens.CountOf(button), 0);
    }
}

TEST_F(PanelsTest, FBRoutesByTheOpenPanelAndCountsClicks) {
    std::vector<std::string> opened;
    auto previous = NativeHelper::SetUrlOpener([&](std::string_view u) {
        opened.emplace_back(u);
        return true;
    });
    RemoteConfig config = TechMgr::Remote()->Config();
    config.FBPostURL_001 = "https://example.org/post1";
    config.FBPostURL_009 = "https://example.org/post9";
    config.FBPostURL_002 = "file:///etc/passwd";
    config.FBPostURL_003 = "market://details?id=x; rm -rf ~";
    TechMgr::Remote()->SetConfig(config);
    struct Row {
        int id;
        std::string url; ///< empty: nothing opened
        int clicks;
    };
    const Row rows[] = {{0, RemoteConfig::DefaultSocialPage, 1}, {1, "https://example.org/post1", 1},
                        {9, "https://example.org/post9", 1},     {2, "", 1},
                        {3, "", 1},                              {10, "", 0},
                        {-1, "", 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        opened.clear();
        const int before = Db().clickFB;
        canvas->FBButtonID = r.id;
        canvas->FB();
        EXPECT_EQ(Db().clickFB, before + r.clicks);
        if (r.url.empty()) EXPECT_TRUE(opened.empty());
        else EXPECT_EQ(opened, std::vector<std::string>{r.url});
    }
    // The lock stops FB, not FBPage.
    GameScene::changing = true;
    opened.clear();
    canvas->FBButtonID = 1;
    canvas->FB();
    EXPECT_TRUE(opened.empty());
    const int before = Db().clickFB;
    canvas->FBPage();
    EXPECT_EQ(Db().clickFB, before + 1);
    EXPECT_EQ(opened, std::vector<std::string>{RemoteConfig::DefaultSocialPage});
    GameScene::changing = false;
    NativeHelper::SetUrlOpener(previous);
}

TEST_F(PanelsTest, DownloadedTextsShowAsPlainText) {
    RemoteConfig config = TechMgr::Remote()->Config();
    config.FBTitleText_000 = "<size=900><color=#ff0000>Like</color>";
    TechMgr::Remote()->SetConfig(config);
    Open(3);
    ASSERT_TRUE(UntilUnlocked());
    auto* title = canvas->FBTitleText->GetComponent<Text>();
    EXPECT_EQ(title->text, config.FBTitleText_000);
    EXPECT_FALSE(title->richText);
}

// The dimmer belongs to whoever raised it: a panel that finishes closing
// after another overlay dimmed the screen leaves that dimmer on.
TEST_F(PanelsTest, APanelClosingLateLeavesAnotherOverlaysDimmer) {
    Open(0);
    ASSERT_TRUE(UntilUnlocked());
    canvas->closeJohnOrFB();
    Seconds(0.3f); // the board's shrink is over, the undim is running
    int other = 0;
    Dimmer::Show(Board(), &other, {});
    Bland::Raise(&other);
    Seconds(1);
    EXPECT_TRUE(Board()->activeSelf());
    EXPECT_NEAR(Board()->GetComponent<Image>()->color.a, 0.7f, 1e-3f);
    EXPECT_TRUE(Bland::Held());
    Dimmer::Hide(Board(), &other, {});
    Bland::Lower(&other);
    Seconds(0.5f);
    EXPECT_FALSE(Board()->activeSelf());
}

TEST_F(PanelsTest, TheDimmerTakesTouchesMeantForWhatLiesUnder) {
    Open(2);
    ASSERT_TRUE(UntilUnlocked());
    auto* image = Board()->GetComponent<Image>();
    EXPECT_TRUE(image->raycastTarget);
    // The panel's own controls sit above it.
    EXPECT_GT(canvas->JohnGroup->Parent()->SiblingIndex(), Board()->SiblingIndex());
}

TEST_F(PanelsTest, ShotOfTheFirstCocktailPanel) {
    if (GameObject* home = Find("/NoBlurCanvus/Home")) home->SetActive(false);
    Open(1);
    ASSERT_TRUE(UntilUnlocked());
    Seconds(0.5f);
    Shot("panel_john.png");
}

TEST_F(PanelsTest, ClosingWithNoPanelOpenDoesNothing) {
    GameScene::instance->SceneStatus = Status::JohnOrFB;
    canvas->closeJohnOrFB();
    EXPECT_FALSE(GameScene::changing);
    Seconds(1);
    EXPECT_EQ(Now(), Status::JohnOrFB);
}
