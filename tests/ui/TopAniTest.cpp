#include "ui/TopAni.h"

#include "PanelScene.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "levels/Tuner.h"
#include "platform/Log.h"
#include "platform/scene/SceneLoader.h"
#include "play/CreateLevel.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "platform/ui/Image.h"
#include "ui/LiqueurCollection.h"

using namespace eng;
using namespace paneltest;

namespace {
const char* kFloors[9] = {"Martini", "TequilaSunrise", "B52Stratofortress", "PinkLady", "DeepseaBomb",
                          "BloodyMary", "BlueHawaii", "KingValle", "MaiTai"};

// The cocktail floors are made on their own and their pours started by hand:
// unit tests of TopAni. The wins themselves (a boss's, a replayed boss's, an
// ordinary level's) are played from the map by the bot.
class TopAniTest : public PanelScene {
protected:
    /// The pour or win animation started on the level being played; null before.
    TopAni* Pouring() {
        GameObject* level = CreateLevel::CurrentLevel.Get();
        if (!level) return nullptr;
        for (TopAni* t : level->GetComponentsInChildren<TopAni>(true))
            if (t->Started()) return t;
        return nullptr;
    }
    /// Boots on `save`, presses `level` on the map and plays it until its top floor's animation starts.
    TopAni* PlayToTheTop(const GameDb& save, int level) {
        BootOn(save);
        LeaveHome();
        PressLevel(level);
        return PlayUntil([this] { return Pouring() != nullptr; }) ? Pouring() : nullptr;
    }
    /// The boss level of map `m` with its cocktail top floor in the world.
    TopAni* BossFloor(int m) {
        Db().GameLevel = Tuner::DefaultBossPlace[static_cast<size_t>(m)];
        GameObject* floor = SceneLoader::Instantiate(g->world(), TemplateRef{std::string("templates/floors/Cocktail") + kFloors[m]});
        return floor ? floor->GetComponent<TopAni>() : nullptr;
    }
    void SetNewIOSApp(bool on) {
        RemoteConfig c = TechMgr::Remote()->Config();
        c.IsNewIOSApp = on;
        TechMgr::Remote()->SetConfig(c);
    }
};
} // namespace

TEST_F(TopAniTest, EveryCocktailFloorHasItsPourAndItsParts) {
    for (int m = 0; m < 9; ++m) {
        SCOPED_TRACE(kFloors[m]);
        TopAni* ani = BossFloor(m);
        ASSERT_NE(ani, nullptr);
        EXPECT_EQ(ani->CocktailType, m);
        EXPECT_TRUE(ani->CupImage);
        EXPECT_TRUE(ani->LiqueurText);
        EXPECT_GE(ani->Liqueur.size(), m == 2 ? 1u : 2u);
        const size_t need[9] = {3, 4, 0, 1, 5, 5, 5, 1, 7};
        EXPECT_GE(ani->Item.size(), need[m]);
        EXPECT_STREQ(TopAni::Cocktails()[static_cast<size_t>(m)].name, kFloors[m]);
    }
}

TEST_F(TopAniTest, BossWinMarksTheCocktailAtOnceAndMartiniOpensJohnAfterFourSeconds) {
    BootOn(eng::test::PlayedUpTo(2)); // the first boss is the furthest level
    ASSERT_EQ(Db().LiqueurOpen[0], 0);
    LeaveHome();
    ASSERT_NO_FATAL_FAILURE(PressLevel(2));
    const int wins = GameScene::straightWinNumber;
    ASSERT_TRUE(PlayUntil([this] { return Pouring() != nullptr; }));
    TopAni* ani = Pouring();
    EXPECT_EQ(ani->CocktailType, 0);
    EXPECT_EQ(Db().LiqueurOpen[0], 1);
    EXPECT_EQ(GameScene::straightWinNumber, wins + 1);
    Seconds(3.9f);
    EXPECT_NE(Now(), Status::JohnOrFB);
    Seconds(0.4f);
    EXPECT_EQ(Now(), Status::JohnOrFB);
    EXPECT_EQ(canvas->nowJohnType, 1);
    // Filled to the brim, the name popped in.
    Image* fill = ani->Liqueur[0]->GetComponent<Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    EXPECT_NEAR(ani->LiqueurText->transform.localScale.x, 1, 0.05f);
}

TEST_F(TopAniTest, StartAniRunsOncePerLevel) {
    TopAni* ani = BossFloor(0);
    ASSERT_NE(ani, nullptr);
    const int wins = GameScene::straightWinNumber;
    ani->StartAni();
    ani->StartAni();
    EXPECT_EQ(GameScene::straightWinNumber, wins + 1);
    EXPECT_TRUE(ani->Started());
}

// Unseen (1) or seen (2) in the collection, a replay of the fourth map's boss leaves it so.
TEST_F(TopAniTest, AWonCocktailKeepsItsStateOnAReplay) {
    for (int before : {1, 2}) {
        SCOPED_TRACE(before);
        GameDb save = eng::test::PlayedUpTo(Tuner::DefaultBossPlace[4]);
        save.LiqueurOpen[3] = before;
        TopAni* ani = PlayToTheTop(save, Tuner::DefaultBossPlace[3]);
        ASSERT_NE(ani, nullptr);
        EXPECT_EQ(ani->CocktailType, 3);
        EXPECT_EQ(Db().LiqueurOpen[3], before);
    }
}

// Cocktails 1 and 8 open rate-us unless the app is new; 0 and 2 always open theirs.
TEST_F(TopAniTest, EndingsByCocktailAndNewAppFlag) {
    struct Row {
        int map;
        bool newApp;
        bool panel;
        int type;
    };
    const Row rows[] = {{1, true, false, 0}, {1, false, true, 2}, {8, true, false, 0}, {8, false, true, 2},
                        {0, true, true, 1},  {2, false, true, 3}, {5, false, false, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE("map " + std::to_string(r.map) + " new app " + std::to_string(r.newApp));
        SetNewIOSApp(r.newApp);
        TopAni* ani = BossFloor(r.map);
        ASSERT_NE(ani, nullptr);
        ani->StartAni();
        Seconds(7);
        EXPECT_EQ(Now() == Status::JohnOrFB, r.panel);
        if (r.panel) {
            EXPECT_EQ(canvas->nowJohnType, r.type);
            ASSERT_TRUE(UntilUnlocked());
            ASSERT_TRUE(ClosePanel());
            Seconds(1);
        }
        g->world().Destroy(ani->gameObject());
        g->Frames(1);
    }
}

TEST_F(TopAniTest, EveryPourRunsToItsEndWithoutMissingParts) {
    SetNewIOSApp(true);
    for (int m = 0; m < 9; ++m) {
        SCOPED_TRACE(kFloors[m]);
        LogCapture log;
        TopAni* ani = BossFloor(m);
        ASSERT_NE(ani, nullptr);
        ani->StartAni();
        Seconds(7.5f);
        EXPECT_FALSE(log.Contains("is missing"));
        if (Now() == Status::JohnOrFB) {
            ASSERT_TRUE(UntilUnlocked());
            ASSERT_TRUE(ClosePanel());
            Seconds(1);
        }
        g->world().Destroy(ani->gameObject());
        g->Frames(1);
    }
}

TEST_F(TopAniTest, KingValleEndsMirroredAfterFiveFlips) {
    TopAni* ani = BossFloor(7);
    ASSERT_NE(ani, nullptr);
    ani->StartAni();
    Seconds(6);
    EXPECT_FLOAT_EQ(ani->Item[0]->transform.localScale.x, -1);
}

// A replay of the first level: its ordinary top floor starts the ordinary win.
TEST_F(TopAniTest, AnOrdinaryTopFloorGetsTheOrdinaryWin) {
    ASSERT_TRUE(GlassBall::StartTopAni);
    TopAni* ani = PlayToTheTop(eng::test::PlayedUpTo(50), 0);
    ASSERT_NE(ani, nullptr);
    EXPECT_TRUE(ani->Started());
    EXPECT_NE(ani->gameObject()->GetComponent<FloorData>(), nullptr) << "the level's top floor";
    const int wins = CreateLevel::instance->wins;
    Seconds(1.1f);
    // The win is handed to the level flow, which takes the lock for its return.
    EXPECT_EQ(CreateLevel::instance->wins, wins + 1);
}

// The first boss won as a player wins it, its cocktail pouring at the top.
TEST_F(TopAniTest, ShotOfAPour) {
    TopAni* ani = PlayToTheTop(eng::test::PlayedUpTo(2), 2);
    ASSERT_NE(ani, nullptr);
    Seconds(3.2f);
    Shot("cocktail_pour.png");
}
