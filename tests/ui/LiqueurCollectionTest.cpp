#include "ui/LiqueurCollection.h"

#include "PanelScene.h"
#include "ui/MapScreen.h"
#include "levels/Tuner.h"
#include "platform/anim/Tween.h"
#include "platform/scene/World.h"
#include "platform/render/PixelImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace eng;
using namespace paneltest;
using ui::test::MapScreen;

namespace {
class CollectionTest : public PanelScene {
protected:
    void SetUp() override {
        PanelScene::SetUp();
        c = LiqueurCollection::instance;
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->LiqueurButton.size(), 9u);
        ASSERT_EQ(GameScene::instance->LiqueurRedDot.size(), 2u);
    }
    bool Clickable(int t) { return c->LiqueurButton[static_cast<size_t>(t)]->GetComponent<Button>()->interactable; }
    GameObject* Picture(int t) { return c->LiqueurImage[static_cast<size_t>(t)].Get(); }
    GameObject* Blank(int t) { return c->BlankLiqueurImage[static_cast<size_t>(t)].Get(); }
    GameObject* Dot(int i) { return GameScene::instance->LiqueurRedDot[static_cast<size_t>(i)].Get(); }
    std::string DotText(int i) {
        return GameScene::instance->LiqueurRedDotText[static_cast<size_t>(i)]->GetComponent<Text>()->text;
    }
    /// A player's press on the map's collection button, and on the board's close button.
    bool Open() { return g->Press(kButton); }
    bool Close() { return g->Press(c->gameObject()->Path() + "/CloseButton"); }
    /// Boots on the saved game of a player who has won the first `maps` maps, with these cocktail states.
    void BootWithCocktails(int maps, std::vector<int> open) {
        GameDb save = eng::test::PlayedUpTo(Tuner::DefaultBossPlace[static_cast<size_t>(maps - 1)] + 1);
        save.LiqueurOpen = std::move(open);
        BootOn(save);
        c = LiqueurCollection::instance;
        ASSERT_NE(c, nullptr);
    }
    static inline const std::string kButton = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/CollectionButton";
    LiqueurCollection* c = nullptr;
};
} // namespace

TEST_F(CollectionTest, TheBoardHidesItselfAtStart) {
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_NEAR(c->gameObject()->transform.position().y, 25, 1e-3f);
}

TEST_F(CollectionTest, OpeningRevealsTheNewCocktailAndMarksItSeen) {
    BootWithCocktails(2, {2, 1, 0, 0, 0, 0, 0, 0, 0});
    LeaveHome();
    const int openings = Db().intoCollectionTime;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Now(), Status::Collection);
    EXPECT_EQ(Db().intoCollectionTime, openings + 1);
    EXPECT_TRUE(Picture(0)->activeSelf());
    EXPECT_TRUE(Clickable(0));
    EXPECT_FALSE(Blank(1)->activeSelf());
    EXPECT_FALSE(Picture(1)->activeSelf());
    EXPECT_FALSE(Clickable(1));
    for (int t = 2; t < 9; ++t) {
        EXPECT_TRUE(Blank(t)->activeSelf()) << t;
        EXPECT_FALSE(Picture(t)->activeSelf()) << t;
        EXPECT_FALSE(Clickable(t)) << t;
    }
    Seconds(0.75f);
    EXPECT_FALSE(Picture(1)->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(Picture(1)->activeSelf());
    EXPECT_TRUE(Clickable(1));
    EXPECT_EQ(Db().LiqueurOpen[1], 2);
    Seconds(1);
    EXPECT_NEAR(Picture(1)->transform.localScale.x, 1, 1e-3f);
    EXPECT_FALSE(Dot(0)->activeSelf());
    EXPECT_FALSE(Dot(1)->activeSelf());
    // Each opening counts, even with nothing new.
    ASSERT_TRUE(Close());
    Seconds(1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Db().intoCollectionTime, openings + 2);
}

// Leaving home counts the unseen cocktails on the map's button.
TEST_F(CollectionTest, BadgesCountTheUnseenAndPulseFromTwoToOne) {
    BootWithCocktails(2, {1, 1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(g->Press("/NoBlurCanvus/Home/TapToStart"));
    EXPECT_TRUE(Dot(0)->activeSelf());
    EXPECT_TRUE(Dot(1)->activeSelf());
    EXPECT_EQ(DotText(0), "2");
    EXPECT_EQ(DotText(1), "2");
    Seconds(0.3f);
    EXPECT_NEAR(Dot(0)->transform.localScale.x, 2, 0.05f);
    Seconds(1.1f);
    EXPECT_NEAR(Dot(1)->transform.localScale.x, 1, 1e-3f);
}

// A refresh replaces the one before: a shrink must not be undone by the
// earlier pulse still running. A unit test of the refresh: no input refreshes
// the badge twice within 0.1 s.
TEST_F(CollectionTest, ABadgeRefreshCancelsTheEarlierOne) {
    Db().LiqueurOpen = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    c->collectionButtonRedDotCheck();
    Seconds(0.1f);
    Db().LiqueurOpen[0] = 2;
    c->collectionButtonRedDotCheck();
    Seconds(1.5f);
    EXPECT_FALSE(Dot(0)->activeSelf());
    EXPECT_FALSE(Dot(1)->activeSelf());
    EXPECT_NEAR(Dot(0)->transform.localScale.x, 0, 1e-4f);
    EXPECT_EQ(g->world().tweens.CountOf(Dot(0)), 0);
}

// Only the map shows the collection button, so the map is the one screen a
// player opens the board from; the rows from the other screens are unit rows
// of the board's return, their screen set by hand.
TEST_F(CollectionTest, TheBackKeyWaitsForTheSlideAndClosingGoesBackWhereItWasOpened) {
    struct Row {
        Status from;
        bool inMap;
        bool gameOver;
        bool byPress; ///< opened by the map's button; otherwise by the handler
    };
    const Row rows[] = {{Status::Map, true, true, true}, {Status::LockedMap, true, true, false},
                        {Status::Game, false, false, false}, {Status::Home, false, true, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(GameScene::StatusName(r.from));
        if (r.byPress) {
            ASSERT_EQ(Now(), r.from);
            ASSERT_EQ(GameScene::inMap, r.inMap);
            ASSERT_EQ(GameScene::GameOver, r.gameOver);
            ASSERT_TRUE(Open());
        } else {
            GameScene::instance->SceneStatus = r.from;
            GameScene::inMap = r.inMap;
            GameScene::GameOver = r.gameOver;
            c->showLiqueurCollection();
        }
        Seconds(0.3f);
        g->app().ScriptBack(); // still sliding in
        g->Frames(2);
        EXPECT_EQ(Now(), Status::Collection);
        ASSERT_TRUE(UntilUnlocked());
        EXPECT_NEAR(c->gameObject()->transform.position().y, 1.5f, 1e-3f);
        g->app().ScriptBack();
        Seconds(1);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_EQ(Now(), r.from);
        EXPECT_EQ(GameScene::inMap, r.inMap);
        EXPECT_FALSE(GameScene::changing);
    }
}

// The map's collection button opens the board; it is shown only while the
// map is on top, so the board and the home screen go without it.
TEST_F(CollectionTest, TheMapsButtonOpensTheBoardAndShowsOnlyOnTheMap) {
    GameObject* button = Find(kButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Now(), Status::Collection);
    g->Frames(1);
    EXPECT_FALSE(button->activeSelf());
    ASSERT_TRUE(UntilUnlocked());
    ASSERT_TRUE(Close());
    Seconds(1);
    EXPECT_EQ(Now(), Status::Map);
    EXPECT_TRUE(button->activeSelf());
    g->app().ScriptBack();
    g->Frames(1);
    ASSERT_TRUE(UntilUnlocked());
    EXPECT_EQ(Now(), Status::Home);
    EXPECT_FALSE(button->activeSelf());
}

// The badge of the map's button counts the cocktails won and not yet seen.
TEST_F(CollectionTest, ShotOfTheMapWithANewCocktail) {
    BootWithCocktails(1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    LeaveHome();
    Seconds(1.5f);
    GameObject* badge = Dot(0);
    EXPECT_TRUE(badge->activeInHierarchy());
    EXPECT_EQ(DotText(0), "1");
    Shot("map_collection.png");
}

TEST_F(CollectionTest, ShotOfTheCollection) {
    BootWithCocktails(4, {2, 2, 1, 2, 0, 0, 0, 0, 0});
    LeaveHome();
    ASSERT_TRUE(Open());
    Seconds(2);
    Shot("collection.png");
}

// A unit test of the close's guard: no input closes a board that is not open.
TEST_F(CollectionTest, ClosingABoardThatIsNotOpenDoesNothing) {
    GameScene::instance->SceneStatus = Status::Collection;
    c->closeLiqueurCollection();
    EXPECT_FALSE(GameScene::changing);
    Seconds(1);
    EXPECT_EQ(Now(), Status::Collection);
}

// The open board dims the map behind it: the last map's level buttons, which
// show below the board, are not left bright white beside it.
TEST(CollectionLook, TheOpenBoardDimsTheMapBehindIt) {
    MapScreen s(89);
    s.OnMap();
    // Near-white pixels in the band of the level buttons under the board.
    auto whiteUnderTheBoard = [&] {
        const auto png = s.g().DataDir() / "collection.png";
        EXPECT_TRUE(s.g().app().Screenshot(png.string()));
        const PixelImage p = PixelImage::LoadPng(png.string());
        int n = 0;
        for (int y = p.Height() * 77 / 100; y < p.Height() * 85 / 100; ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (const Color c = p.At(x, y); c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++n;
        return n;
    };
    const int before = whiteUnderTheBoard();
    ASSERT_TRUE(s.g().Press("/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/CollectionButton"));
    s.Settle();
    EXPECT_GT(before, 5000) << "the buttons' white faces on the map";
    EXPECT_EQ(whiteUnderTheBoard(), 0) << "of " << before << " white pixels with the board closed";
}
