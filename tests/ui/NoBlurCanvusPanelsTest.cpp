#include "PanelScene.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "levels/Tuner.h"
#include "platform/anim/Tween.h"
#include "platform/native/NativeDialog.h"
#include "platform/native/NativeHelper.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "support/DrawnBoxes.h"
#include "support/TextContrast.h"
#include "ui/Dimmer.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include <string>
#include <vector>

using namespace eng;
using namespace paneltest;

namespace {
class PanelsTest : public PanelScene {
protected:
    /// Reaches panel `type` as a player does, and returns on the frame it
    /// begins to open: 0 (the bartender) by winning the first level for the
    /// first time; 1, 2 and 3 by replaying and winning the boss level of the
    /// first, second and third map, whose cocktails' pours end in them (the
    /// rating panel only when the downloaded configuration says the app is not
    /// new); 4 (a cocktail post) by a replay on the first map won while the
    /// configuration asks for the post check after every win, which draws the
    /// first map's post. Elsewhere the post check is put out of reach, so a
    /// replay's win goes back to the map. `tweak` changes the downloaded
    /// configuration further.
    void Reach(int type, const std::function<void(RemoteConfig&)>& tweak = {}) {
        if (type == 0) BootOn(nullptr);
        else BootOn(eng::test::PlayedUpTo(50));
        RemoteConfig config = TechMgr::Remote()->Config();
        config.IsNewIOSApp = false;
        config.FBPostStraightWinNum = type == 4 ? 0 : 1000;
        config.FBPostAddUpLoseNum = type == 4 ? -1 : 1000;
        if (tweak) tweak(config);
        TechMgr::Remote()->SetConfig(config);
        LeaveHome();
        const int level[] = {0, 2, 9, 19, 1};
        ASSERT_NO_FATAL_FAILURE(PressLevel(level[type]));
        ASSERT_TRUE(PlayToTheEnd()) << "level " << level[type] + 1 << " not won";
        ASSERT_TRUE(UntilPanel());
    }
    GameObject* Board() { return canvas->BlandBoard.Get(); }
};
} // namespace

// Each type shows its own objects. Closing 0 and 4 ends on the map; closing
// 1..3 hands the won level on to the level flow (here a replay, which the
// flow takes back to the map).
TEST_F(PanelsTest, TypesShowTheirPartsAndEndOnTheirScreens) {
    struct Row {
        int type;
        bool goesOn;
    };
    const Row rows[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type));
        ASSERT_NO_FATAL_FAILURE(Reach(r.type));
        const CreateLevel::WinOutcome before = CreateLevel::instance->lastOutcome;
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
        ASSERT_TRUE(ClosePanel());
        EXPECT_TRUE(GameScene::changing);
        Seconds(1.2f);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_EQ(CreateLevel::instance->lastOutcome, r.goesOn ? CreateLevel::WinOutcome::Map : before);
        EXPECT_EQ(Now(), Status::Map);
        EXPECT_TRUE(GameScene::inMap);
        EXPECT_FALSE(group->activeSelf());
        EXPECT_FALSE(Board()->activeSelf());
        EXPECT_FALSE(Dimmer::Held());
    }
}

TEST_F(PanelsTest, TheBackKeyWaitsForThePopIns) {
    ASSERT_NO_FATAL_FAILURE(Reach(0));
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
    ASSERT_NO_FATAL_FAILURE(Reach(3));
    GameObject* figure = canvas->John[3].Get();
    const Vec3 rest = figure->transform.position();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            ASSERT_NO_FATAL_FAILURE(PressLevel(19));
            ASSERT_TRUE(PlayToTheEnd());
            ASSERT_TRUE(UntilPanel());
        }
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_NEAR(figure->transform.position().y, rest.y - 1, 1e-4f);
        ASSERT_TRUE(ClosePanel());
        Seconds(1.2f);
        ASSERT_TRUE(UntilUnlocked());
        ASSERT_EQ(Now(), Status::Map);
    }
    EXPECT_NEAR(figure->transform.position().y, rest.y, 1e-4f);
}

// The post a first-map replay draws is the first map's (the game never draws
// the ninth map's post).
TEST_F(PanelsTest, ACocktailPostUsesThePaletteAndPictureOfItsMap) {
    ASSERT_NO_FATAL_FAILURE(Reach(4));
    ASSERT_TRUE(UntilUnlocked());
    EXPECT_EQ(canvas->FBButtonID, 1);
    EXPECT_TRUE(canvas->FBCocktailImage[0]->activeSelf());
    for (int m = 1; m < 9; ++m) EXPECT_FALSE(canvas->FBCocktailImage[static_cast<size_t>(m)]->activeSelf()) << m;
    EXPECT_EQ(canvas->FBButtonBG->GetComponent<Image>()->color, Tuner::UIColors[0][12]);
    EXPECT_EQ(canvas->FBButtonFloor->GetComponent<Image>()->color, Tuner::UIColors[0][13]);
    EXPECT_EQ(canvas->FBTitleText->GetComponent<Text>()->text, TechMgr::Remote()->Config().FBTitleText_001);
    ASSERT_TRUE(ClosePanel());
    Seconds(1.2f);
    EXPECT_FALSE(canvas->FBCocktailImage[0]->activeSelf());
}

// A unit test of the opening's guard: the game itself only asks for posts 1 to 8.
TEST_F(PanelsTest, ACocktailPostOutsideOneToNineIsRefused) {
    auto Open = [this](int type, int post = 0) {
        canvas->StartRoutine(canvas->openJohnOrFB(type, post));
        g->Frames(1);
    };
    for (int post : {0, 10, -1}) {
        SCOPED_TRACE(post);
        ASSERT_EQ(Now(), Status::Map);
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
    for (int type : {2, 3, 4}) {
        SCOPED_TRACE(type);
        ASSERT_NO_FATAL_FAILURE(Reach(type));
        ASSERT_TRUE(UntilUnlocked());
        GameObject* button = type == 2 ? canvas->RateUsButton.Get() : type == 3 ? canvas->FBPageButton.Get() : canvas->FBButton.Get();
        Seconds(0.3f); // mid-swell
        ASSERT_TRUE(ClosePanel());
        Seconds(1.5f);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_NEAR(type == 4 || type == 3 ? button->transform.localScale.x : button->transform.localScale.y, 0, 1e-4f);
        EXPECT_EQ(g->world().tweens.CountOf(button), 0);
    }
}

// A unit test of the routing: a player reaches only the posts of maps 1 to 8
// and the social page, and presses only unlocked buttons.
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
    const std::string rich = "<size=900><color=#ff0000>Like</color>";
    ASSERT_NO_FATAL_FAILURE(Reach(3, [&](RemoteConfig& c) { c.FBTitleText_000 = rich; }));
    ASSERT_TRUE(UntilUnlocked());
    auto* title = canvas->FBTitleText->GetComponent<Text>();
    EXPECT_EQ(title->text, rich);
    EXPECT_FALSE(title->richText);
}

// The dimmer belongs to whoever raised it: a panel that finishes closing
// after another overlay dimmed the screen leaves that dimmer on.
TEST_F(PanelsTest, APanelClosingLateLeavesAnotherOverlaysDimmer) {
    ASSERT_NO_FATAL_FAILURE(Reach(0));
    ASSERT_TRUE(UntilUnlocked());
    ASSERT_TRUE(ClosePanel());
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
    ASSERT_NO_FATAL_FAILURE(Reach(2));
    ASSERT_TRUE(UntilUnlocked());
    auto* image = Board()->GetComponent<Image>();
    EXPECT_TRUE(image->raycastTarget);
    // The panel's own controls sit above it.
    EXPECT_GT(canvas->JohnGroup->Parent()->SiblingIndex(), Board()->SiblingIndex());
}

TEST_F(PanelsTest, ShotOfTheFirstCocktailPanel) {
    ASSERT_NO_FATAL_FAILURE(Reach(1));
    ASSERT_TRUE(UntilUnlocked());
    Seconds(0.5f);
    Shot("panel_john.png");
}

// Every text of the five panels and of the postcard reads against its
// board: reached as a player reaches them, by the bot's taps and presses.
TEST_F(PanelsTest, EveryPanelsTextsAndThePostcardsRead) {
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        ASSERT_NO_FATAL_FAILURE(Reach(type));
        ASSERT_TRUE(UntilUnlocked());
        Seconds(0.5f);
        eng::test::ExpectReadable(*g, "panel_" + std::to_string(type));
    }
    // The first win of the first boss: the pour, then the postcard.
    BootOn(eng::test::PlayedUpTo(2));
    LeaveHome();
    ASSERT_NO_FATAL_FAILURE(PressLevel(2));
    ASSERT_TRUE(PlayUntil([this] { return canvas->PostCardWaiting() || Now() == Status::JohnOrFB; }));
    if (Now() == Status::JohnOrFB) {
        ASSERT_TRUE(UntilUnlocked());
        ASSERT_TRUE(ClosePanel());
        for (int i = 0; i < 600 && !canvas->PostCardWaiting(); ++i) g->Frames(1);
    }
    ASSERT_TRUE(canvas->PostCardWaiting());
    Seconds(0.5f);
    eng::test::ExpectReadable(*g, "postcard");
}

// The revive offer's texts read on its panel: the bot climbs past half of
// the sixth level, then a tap when the next glass stands far off misses.
TEST_F(PanelsTest, TheReviveOffersTextsRead) {
    BootOn(eng::test::PlayedUpTo(50));
    LeaveHome();
    ASSERT_NO_FATAL_FAILURE(PressLevel(5));
    const int floors = static_cast<int>(Tuner::LevelList.at(5).FloorList.size());
    ASSERT_TRUE(PlayUntil([floors] { return GlassBall::nowCupNumber < floors * 0.5 - 1; }));
    bool offered = false;
    for (int i = 0; i < 60 * 60 && !offered; ++i) {
        GlassBall* b = GlassBall::instance;
        auto* fd = b && b->TheCup ? b->TheCup->GetComponentInParent<FloorData>() : nullptr;
        GameObject* next = fd ? fd->nextCup.Get() : nullptr;
        if (b && b->inCup && b->canPunch && !GameScene::changing && next &&
            std::fabs(next->transform.position().x - b->TheCup->transform.position().x) > 3.f)
            g->Tap({0, 0});
        else g->Frames(1);
        offered = Now() == Status::Revive;
    }
    ASSERT_TRUE(offered) << "a missed shot past halfway offers a revive";
    Seconds(1.5f);
    eng::test::ExpectReadable(*g, "revive_offer");
}

// A unit test of the close's guard: no input gives the panel status without a panel.
TEST_F(PanelsTest, ClosingWithNoPanelOpenDoesNothing) {
    GameScene::instance->SceneStatus = Status::JohnOrFB;
    canvas->closeJohnOrFB();
    EXPECT_FALSE(GameScene::changing);
    Seconds(1);
    EXPECT_EQ(Now(), Status::JohnOrFB);
}

namespace {
using eng::test::Box;

/// The panel's part of the frame: its texts (with their lines) and buttons,
/// the board they sit on, and what is drawn over each button.
struct PanelFrame {
    std::map<std::string, int> lines;
    std::vector<std::string> problems;
};

PanelFrame LookAt(World& w, GameObject* group, GameObject* figure, GameObject* board) {
    DrawList list;
    list.Build(w);
    const auto& items = list.Items();
    PanelFrame out;
    const Box screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    Box plate = screen;
    for (const DrawItem& it : items)
        if (board && it.object == board) plate = eng::test::BoxOf(it);
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& it = items[i];
        if (!eng::test::Under(it.object, group) && !eng::test::Under(it.object, figure)) continue;
        const std::string name = it.object->name;
        const bool button = it.object->GetComponent<Button>() != nullptr;
        if (it.kind == DrawItem::Kind::Text) {
            // A text shrunk below a pixel shows nothing to read.
            if (it.text.fontSize >= 1) out.lines[it.object->Path()] = eng::test::LayoutOf(it).LineCount();
            if (!eng::test::Inside(eng::test::InkOf(it), plate)) out.problems.push_back(name + "'s text leaves its panel");
        }
        if (!button) continue;
        if (!eng::test::Inside(eng::test::BoxOf(it), plate)) out.problems.push_back(name + " leaves its panel");
        for (size_t j = i + 1; j < items.size(); ++j)
            if (!eng::test::Under(items[j].object, it.object) &&
                eng::test::Overlap(eng::test::BoxOf(it), eng::test::InkOf(items[j])))
                out.problems.push_back(name + " is covered by " + items[j].object->Path());
    }
    return out;
}
} // namespace

// Each of the five panels, as it pops in and then waits with its button
// pulsing: every text and button shows inside the panel's board (on screen
// for the rate-us panel, which has none), nothing is drawn over a button,
// and no text changes its line breaks on the way in.
TEST_F(PanelsTest, EveryPanelKeepsItsTextsAndButtonsInside) {
    struct Row {
        int type;
        const char* shot;
    };
    const Row rows[] = {{0, "panel_bartender.png"},
                        {1, "panel_first_cocktail.png"},
                        {2, "panel_rating.png"},
                        {3, "panel_social.png"},
                        {4, "panel_cocktail_post.png"}};
    // A replay: the panels that go on to the next level hand back to the map.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.shot);
        ASSERT_NO_FATAL_FAILURE(Reach(r.type));
        GameObject* group = r.type >= 3 ? canvas->FBGroup.Get() : canvas->JohnGroup.Get();
        GameObject* board = r.type >= 3 ? canvas->FBButtonBG.Get() : r.type <= 1 ? canvas->JohnBoard.Get() : nullptr;
        GameObject* figure = r.type >= 2 ? canvas->John[3].Get() : nullptr;
        std::vector<PanelFrame> popping;
        for (int i = 0; i < 600 && GameScene::changing; ++i) {
            g->Frames(1);
            popping.push_back(LookAt(g->world(), group, figure, board));
        }
        ASSERT_FALSE(GameScene::changing);
        std::set<std::string> problems;
        for (int f = 0; f < 60; f += 3) { // a whole pulse of the action button
            for (std::string& p : LookAt(g->world(), group, figure, board).problems) problems.insert(p);
            g->Frames(3);
        }
        for (const std::string& p : problems) ADD_FAILURE() << p;
        const PanelFrame rest = LookAt(g->world(), group, figure, board);
        EXPECT_FALSE(rest.lines.empty());
        for (const PanelFrame& f : popping)
            for (const auto& [path, n] : f.lines)
                EXPECT_EQ(n, rest.lines.at(path)) << path << " re-wraps while it pops in";
        Shot(r.shot);
        ASSERT_TRUE(ClosePanel());
        Seconds(1.2f);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_EQ(Now(), Status::Map);
    }
}

// The rate-us panel's button asks for the rating (the neutral prompt of the
// built-in configuration) and closes the panel on to the level flow.
TEST_F(PanelsTest, TheRateUsButtonShowsTheRatingPromptAndCloses) {
    ASSERT_NO_FATAL_FAILURE(Reach(2));
    ASSERT_TRUE(UntilUnlocked());
    ASSERT_TRUE(g->Press(canvas->RateUsButton->Path()));
    g->Frames(2);
    auto dialogs = NativeDialog::OpenDialogs(g->world());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->Def().title, "Love This Game?");
    EXPECT_EQ(dialogs[0]->Def().buttons, (std::vector<std::string>{"Later", "Rate Us!"}));
    Seconds(1.5f);
    EXPECT_FALSE(canvas->RateUsButton->activeSelf());
    EXPECT_FALSE(canvas->JohnGroup->activeSelf());
}
