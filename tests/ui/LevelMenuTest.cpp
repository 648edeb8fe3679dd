#include "ui/LevelMenu.h"

#include "platform/anim/Tween.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "ui/MapScreen.h"

using namespace eng;
using ui::test::MapScreen;

namespace {
Color ImageColor(GameObject* o) { return o->GetComponent<Image>()->color; }
Color LabelColor(GameObject* o) { return o->GetComponentInChildren<Text>(true)->color; }
bool Clickable(GameObject* o) { return o->GetComponent<Button>()->interactable; }
} // namespace

TEST(LevelMenuSwipe, ThresholdIsStrictAndOnePixelMoreChangesMap) {
    MapScreen s(15);
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 2);
    float d = s.menu().dragDistance;
    EXPECT_EQ(d, static_cast<float>((Screen::Height() * 10) / 100));
    s.Swipe(-d);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 2) << "a move of exactly the threshold is no swipe";
    EXPECT_EQ(s.db().swapChangeMap, 0);
    s.Swipe(-(d + 1));
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 3) << "a left swipe goes to the next map";
    EXPECT_EQ(s.db().swapChangeMap, 1);
    s.Swipe(d + 1);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 2) << "a right swipe goes back";
    EXPECT_EQ(s.db().clickChangeMap, 0) << "swipes are not clicks";
}

TEST(LevelMenuSwipe, RightOnTheFirstMapCountsButChangesNothing) {
    MapScreen s(0);
    s.OnMap();
    s.Swipe(s.menu().dragDistance + 50);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 0);
    EXPECT_EQ(s.db().swapChangeMap, 1);
    EXPECT_EQ(s.db().clickChangeMap, 0);
}

TEST(LevelMenuSwipe, SecondFingerAtReleaseIsIgnored) {
    MapScreen s(15);
    s.OnMap();
    Vec2 a = s.Middle();
    s.Touch(0, ScriptHost::Touch::Down, a);
    s.g().Frames(1);
    s.Touch(1, ScriptHost::Touch::Down, {a.x, a.y + 100});
    s.g().Frames(1);
    s.Touch(0, ScriptHost::Touch::Up, {a.x - 400, a.y});
    s.g().Frames(1);
    s.Touch(1, ScriptHost::Touch::Up, {a.x, a.y + 100});
    s.g().Frames(1);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 2);
    EXPECT_EQ(s.db().swapChangeMap, 0);
}

TEST(LevelMenuSwipe, TouchThatBeganWhileLockedIsNoSwipe) {
    MapScreen s(15);
    s.OnMap();
    Vec2 a = s.Middle();
    s.Arrow(0); // 2 -> 1: the change holds the lock for 0.3 s
    ASSERT_TRUE(GameScene::changing);
    s.Touch(0, ScriptHost::Touch::Down, a);
    s.g().Frames(1);
    for (int i = 0; i < 60 && GameScene::changing; ++i) s.g().Frames(1);
    ASSERT_FALSE(GameScene::changing);
    s.Touch(0, ScriptHost::Touch::Move, {a.x - 300, a.y});
    s.g().Frames(1);
    s.Touch(0, ScriptHost::Touch::Up, {a.x - 600, a.y});
    s.g().Frames(1);
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 1) << "where the arrow took it";
    EXPECT_EQ(s.db().swapChangeMap, 0);
}

TEST(LevelMenuSwipe, SecondSwipeRightAfterAChangeIsIgnored) {
    MapScreen s(15);
    s.OnMap();
    float d = s.menu().dragDistance + 10;
    s.Swipe(-d);
    s.Swipe(-d); // within 0.3 s of the first change
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 3);
    EXPECT_EQ(s.db().swapChangeMap, 1);
}

TEST(LevelMenuColours, UnlockedLevelZeroLeavesOnlyTheFirstButton) {
    MapScreen s(0);
    s.OnMap();
    const auto& P = Tuner::UIColors[0];
    EXPECT_TRUE(Clickable(s.Button(0, 0)));
    EXPECT_EQ(ImageColor(s.Button(0, 0)), Color::White());
    EXPECT_EQ(LabelColor(s.Button(0, 0)), P[9]);
    const LevelMenu& m = s.menu();
    for (int i : {1, 2}) {
        EXPECT_FALSE(Clickable(s.Button(0, i))) << i;
        EXPECT_EQ(ImageColor(s.Button(0, i)), m.alphaWhite) << i;
    }
    EXPECT_EQ(LabelColor(s.Button(0, 1)), m.alphaGray);
    EXPECT_EQ(LabelColor(s.Button(0, 2)), m.alphaWhite) << "a locked boss label";
    EXPECT_EQ(ImageColor(s.Button(0, 2)->Find("Crown")), m.alphaBlack);
    for (int map = 1; map < 9; ++map)
        for (size_t i = 0; i < s.Group(map)->Buttons.size(); ++i)
            EXPECT_FALSE(Clickable(s.Button(map, static_cast<int>(i)))) << map << "/" << i;
}

TEST(LevelMenuColours, UnlockedBossOfTheFirstMap) {
    MapScreen s(2);
    s.OnMap();
    const auto& P = Tuner::UIColors[0];
    for (int i : {0, 1, 2}) EXPECT_TRUE(Clickable(s.Button(0, i))) << i;
    EXPECT_EQ(ImageColor(s.Button(0, 2)), Color::White());
    EXPECT_EQ(LabelColor(s.Button(0, 2)), P[10]);
    EXPECT_EQ(ImageColor(s.Button(0, 2)->Find("Crown")), P[11]);
    EXPECT_FALSE(Clickable(s.Button(1, 0)));
    EXPECT_EQ(LabelColor(s.Button(1, 0)), s.menu().alphaGray);
}

TEST(LevelMenuColours, NotALevelButtonIsLoggedAndLeftAlone) {
    MapScreen s(0);
    s.g().Frames(2);
    LogCapture log;
    GameObject* other = s.Find("/NoBlurCanvus/Home/TapToStart");
    s.menu().UnlockLevel(other);
    s.menu().LockLevel(nullptr);
    EXPECT_TRUE(log.Contains("is not a level button"));
}

// A unit test of CloseMap itself, fed a bare object no map holds.
TEST(LevelMenuMaps, CloseRestoresEachObjectToItsOwnRecord) {
    MapScreen s(0);
    s.OnMap();
    LevelMenu& m = s.menu();
    auto& all = m.MapAll(0);
    ASSERT_EQ(all.size(), m.MapDataList(0).size());
    // A bare object (no image) among the imaged ones.
    GameObject* bare = s.g().world().CreateObject("Bare", all[0]->Parent());
    bare->transform.localScale = {0.25f, 0.5f, 1};
    all.push_back(Handle<GameObject>(bare));
    m.MapDataList(0).push_back({{0.25f, 0.5f, 1}, {0, 0, 0}});
    for (auto& h : all) {
        h->transform.localScale = {2, 3, 1};
        h->transform.SetRotation(30);
    }
    s.db().targetMapID = 1;
    m.CloseMap(0, false);
    EXPECT_EQ(bare->transform.localScale.x, 0.25f) << "no image: restored at once";
    s.g().Seconds(0.4f);
    for (size_t k = 0; k < all.size(); ++k) {
        const auto& d = m.MapDataList(0)[k];
        EXPECT_EQ(all[k]->transform.localScale.x, d.originScale.x) << all[k]->name;
        EXPECT_EQ(all[k]->transform.localScale.y, d.originScale.y) << all[k]->name;
        EXPECT_NEAR(all[k]->transform.rotation(), d.originRotation.z, 1e-3) << all[k]->name;
        if (auto* img = all[k]->GetComponent<Image>()) {
            EXPECT_EQ(img->color.a, 0) << all[k]->name;
        }
    }
    EXPECT_FALSE(s.Find(ui::test::kMaps + "Map0")->activeSelf());
}

// A unit test of the map change: no input reaches a reopening within 0.3 s,
// since the change's input lock lasts as long as the pending deactivation.
TEST(LevelMenuMaps, ReopeningAMapCancelsItsPendingDeactivation) {
    MapScreen s(15);
    s.OnMap();
    s.canvas().MapDown(); // 2 -> 1
    s.g().Seconds(0.1f);
    GameScene::changing = false;
    s.canvas().MapUp(); // back to 2 within 0.3 s
    s.Settle();
    EXPECT_EQ(s.db().targetMapID, 2);
    EXPECT_TRUE(s.Find(ui::test::kMaps + "Map2")->activeSelf());
}

TEST(LevelMenuBackground, PlainColoursForMapsThreeAndSevenOnly) {
    MapScreen s(35);
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 4);
    LevelMenu& m = s.menu();
    struct Row {
        int map;
        std::string sprite;
        Color color;
    };
    const Row rows[] = {
        {3, "", {15.f / 255.f, 43.f / 255.f, 63.f / 255.f, 1}},
        {2, m.MapBgSprite[2], Color::White()},
        {7, "", {39.f / 255.f, 51.f / 255.f, 29.f / 255.f, 1}},
        {4, m.MapBgSprite[4], Color::White()},
    };
    for (const Row& r : rows) {
        while (s.db().targetMapID != r.map) {
            const int was = s.db().targetMapID;
            s.Arrow(r.map > was ? 1 : 0);
            s.Settle();
            ASSERT_NE(s.db().targetMapID, was) << "an arrow press towards map " << r.map;
        }
        s.g().Seconds(0.4f);
        GameObject* shown = m.Bg1->activeSelf() && !m.Bg2->activeSelf() ? m.Bg1.Get() : m.Bg2.Get();
        ASSERT_FALSE(m.Bg1->activeSelf() && m.Bg2->activeSelf()) << r.map;
        auto* img = shown->GetComponent<Image>();
        EXPECT_EQ(img->sprite, r.sprite) << r.map;
        EXPECT_EQ(img->color, r.color) << r.map;
    }
}

// A unit test of changeBg: no input changes maps twice within 0.1 s (a change
// holds the input lock for 0.3 s).
TEST(LevelMenuBackground, QuickChangesKeepTheNewestBackgroundUp) {
    MapScreen s(35);
    s.OnMap();
    LevelMenu& m = s.menu();
    s.db().targetMapID = 5;
    m.changeBg();
    s.g().Seconds(0.1f);
    s.db().targetMapID = 6;
    m.changeBg();
    s.g().Seconds(0.5f);
    int shown = (m.Bg1->activeSelf() ? 1 : 0) + (m.Bg2->activeSelf() ? 1 : 0);
    ASSERT_EQ(shown, 1);
    GameObject* up = m.Bg1->activeSelf() ? m.Bg1.Get() : m.Bg2.Get();
    EXPECT_EQ(up->GetComponent<Image>()->sprite, m.MapBgSprite[6]);
    EXPECT_EQ(up->GetComponent<Image>()->color.a, 1);
}

// Unit tests of the scenery routines' own start and stop.
TEST(LevelMenuScenery, RoutinesStartAndStopByName) {
    MapScreen s(89);
    s.OnMap();
    LevelMenu& m = s.menu();
    m.OpenMap(8);
    EXPECT_TRUE(m.IsRoutineRunning("Map9OpenAni"));
    m.StopMapAni(8);
    EXPECT_FALSE(m.IsRoutineRunning("Map9OpenAni"));
    EXPECT_FALSE(m.IsRoutineRunning("Map9Ani"));
    m.StopMapAni(42); // nothing for a map that does not exist
    m.restartAni(8);
    s.g().Seconds(0.5f);
    EXPECT_TRUE(m.IsRoutineRunning("Map9Ani") || !m.IsRoutineRunning("Map9Restart"))
        << "a restart ends in the ambient routine";
}

TEST(LevelMenuScenery, StopOfMapEightCancelsEveryCloud) {
    MapScreen s(70);
    s.OnMap();
    auto clouds = s.menu().SceneryList(7, "Map8_Cloud");
    ASSERT_EQ(clouds.size(), 9u);
    for (GameObject* c : clouds) Tween::MoveX(c, 3, {.duration = 5, .loops = -1});
    s.menu().StopMapAni(7);
    for (GameObject* c : clouds) EXPECT_EQ(s.g().world().tweens.CountOf(c), 0) << c->name;
}

TEST(LevelMenuScenery, EveryMapHasItsNamedScenery) {
    MapScreen s(0);
    s.g().Frames(2);
    LevelMenu& m = s.menu();
    const char* singles[] = {"Map1_Light", "Map2_Sun", "Map3_Umberlla", "Map4_Mirror", "Map5_BeerMachine",
                             "Map6_Coffin", "Map7_Uklele", "Map8_Tree2", "Map9_Boat"};
    const std::pair<const char*, size_t> lists[] = {{"Map2_HatDots", 8}, {"Map4_MirrorCosmic", 4}, {"Map5_Fire", 6},
                                                    {"Map6_Cloth", 3}, {"Map7_BulbSplit", 3}, {"Map8_Cloud", 9},
                                                    {"Map8_Mountain", 6}, {"Map9_Tree", 5}, {"Map9_TreeLeaf", 6}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NE(m.Scenery(i, singles[i]), nullptr) << singles[i];
        EXPECT_FALSE(m.MapAll(i).empty()) << i;
        EXPECT_EQ(m.MapAll(i).size(), m.MapDataList(i).size()) << i;
    }
    for (auto [name, n] : lists) {
        int map = name[3] - '1';
        EXPECT_EQ(m.SceneryList(map, name).size(), n) << name;
    }
    EXPECT_EQ(m.Scenery(8, "Map9_Boat")->transform.localPosition.x, 100);
}

// Entering a level from each map stops that map's scenery: its ambient and
// opening routines end and its endless swings and drifts are cancelled, so
// nothing keeps moving behind the level.
TEST(LevelMenuScenery, EnteringALevelStopsTheMapsSceneryOnEveryMap) {
    const int firstLevel[] = {0, 3, 10, 20, 30, 40, 50, 60, 75};
    struct Loop {
        const char* name;
        bool list;
    };
    // The endless tweens of each map's ambient routine (maps 2 to 4 loop in routines only).
    const std::vector<Loop> loops[] = {{{"Map1_Light", false}, {"Map1_Chandelier", false}},
                                       {}, {}, {},
                                       {{"Map5_LightBgImage", false}},
                                       {{"Map6_Quill", false}},
                                       {{"Map7_DrinkLeaf", false}},
                                       {{"Map8_Cloud", true}},
                                       {{"Map9_Boat", false}}};
    for (int m = 0; m < 9; ++m) {
        SCOPED_TRACE("map " + std::to_string(m + 1));
        MapScreen s(firstLevel[m]);
        s.OnMap();
        ASSERT_EQ(s.db().targetMapID, m);
        LevelMenu& menu = s.menu();
        const std::string ambient = "Map" + std::to_string(m + 1) + "Ani";
        for (int i = 0; i < 600 && !menu.IsRoutineRunning(ambient); ++i) s.g().Frames(1);
        s.g().Seconds(1);
        std::vector<GameObject*> looping;
        for (const Loop& l : loops[m]) {
            if (l.list) {
                for (GameObject* o : menu.SceneryList(m, l.name)) looping.push_back(o);
            } else {
                looping.push_back(menu.Scenery(m, l.name));
            }
        }
        for (GameObject* o : looping) {
            ASSERT_NE(o, nullptr);
            EXPECT_GT(s.g().world().tweens.CountOf(o), 0) << o->name << " swings before the level";
        }
        s.TapOn(s.Button(m, 0));
        s.g().Seconds(1.5f); // the level's entry stops the scenery after its first half second
        ASSERT_EQ(s.Status(), GameScene::StayInScene::Game);
        EXPECT_FALSE(menu.IsRoutineRunning(ambient));
        EXPECT_FALSE(menu.IsRoutineRunning("Map" + std::to_string(m + 1) + "OpenAni"));
        for (GameObject* o : looping) EXPECT_EQ(s.g().world().tweens.CountOf(o), 0) << o->name;
    }
}
