#include "ui/LiqueurCollection.h"

#include "PanelScene.h"
#include "platform/anim/Tween.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace eng;
using namespace paneltest;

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
    LiqueurCollection* c = nullptr;
};
} // namespace

TEST_F(CollectionTest, TheBoardHidesItselfAtStart) {
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_NEAR(c->gameObject()->transform.position().y, 25, 1e-3f);
}

TEST_F(CollectionTest, OpeningRevealsTheNewCocktailAndMarksItSeen) {
    Db().LiqueurOpen = {2, 1, 0, 0, 0, 0, 0, 0, 0};
    GameScene::instance->SceneStatus = Status::Map;
    const int openings = Db().intoCollectionTime;
    c->showLiqueurCollection();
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
    c->closeLiqueurCollection();
    Seconds(1);
    c->showLiqueurCollection();
    EXPECT_EQ(Db().intoCollectionTime, openings + 2);
}

TEST_F(CollectionTest, BadgesCountTheUnseenAndPulseFromTwoToOne) {
    Db().LiqueurOpen = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    c->collectionButtonRedDotCheck();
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
// earlier pulse still running.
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

TEST_F(CollectionTest, TheBackKeyWaitsForTheSlideAndClosingGoesBackWhereItWasOpened) {
    struct Row {
        Status from;
        bool inMap;
        bool gameOver;
    };
    const Row rows[] = {{Status::Map, true, true}, {Status::LockedMap, true, true}, {Status::Game, false, false},
                        {Status::Home, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(GameScene::StatusName(r.from));
        GameScene::instance->SceneStatus = r.from;
        GameScene::inMap = r.inMap;
        GameScene::GameOver = r.gameOver;
        c->showLiqueurCollection();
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

TEST_F(CollectionTest, ShotOfTheCollection) {
    if (GameObject* home = Find("/NoBlurCanvus/Home")) home->SetActive(false);
    Db().LiqueurOpen = {2, 2, 1, 2, 0, 0, 0, 0, 0};
    GameScene::instance->SceneStatus = Status::Map;
    c->showLiqueurCollection();
    Seconds(2);
    Shot("collection.png");
}

TEST_F(CollectionTest, ClosingABoardThatIsNotOpenDoesNothing) {
    GameScene::instance->SceneStatus = Status::Collection;
    c->closeLiqueurCollection();
    EXPECT_FALSE(GameScene::changing);
    Seconds(1);
    EXPECT_EQ(Now(), Status::Collection);
}
