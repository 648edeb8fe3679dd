#include "ui/MapGroup.h"

#include "play/CreateLevel.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/scene/World.h"
#include "support/DrawnBoxes.h"
#include "ui/MapScreen.h"

#include <algorithm>
#include <cstdlib>
#include <set>

using namespace eng;
using ui::test::MapScreen;

TEST(MapGroupLabels, TwoDigitLevelNumbers) {
    struct Row {
        int level;
        const char* label;
    };
    for (Row r : {Row{0, "01"}, Row{8, "09"}, Row{9, "10"}, Row{75, "76"}, Row{89, "90"}})
        EXPECT_EQ(MapGroup::LevelLabel(r.level), r.label) << r.level;
}

TEST(MapGroupLabels, MapsHoldTheirLevelsInOrder) {
    MapScreen s(89);
    s.g().Frames(2);
    const int counts[] = {3, 7, 10, 10, 10, 10, 10, 15, 15};
    const int first[] = {0, 3, 10, 20, 30, 40, 50, 60, 75};
    for (int m = 0; m < 9; ++m) {
        MapGroup* g = s.Group(m);
        EXPECT_EQ(g->GroupId, m);
        EXPECT_EQ(g->thisGroupNumber, first[m]);
        EXPECT_EQ(Tuner::thisButtonGroup(g->thisGroupNumber), m);
        ASSERT_EQ(g->Buttons.size(), static_cast<size_t>(counts[m])) << m;
        // Maps not yet opened are labelled when they first come up.
        s.Find(ui::test::kMaps + "Map" + std::to_string(m))->SetActive(true);
    }
    s.g().Frames(1);
    EXPECT_EQ(s.Button(0, 0)->GetComponentInChildren<Text>(true)->text, "01");
    EXPECT_EQ(s.Button(0, 2)->GetComponentInChildren<Text>(true)->text, "03");
    EXPECT_EQ(s.Button(8, 0)->GetComponentInChildren<Text>(true)->text, "76");
    EXPECT_EQ(s.Button(8, 14)->GetComponentInChildren<Text>(true)->text, "90");
}

TEST(MapGroupPress, ButtonOneEntersLevelIndexZero) {
    MapScreen s(5);
    s.db().GameLevel = 7;
    s.OnMap();
    ASSERT_EQ(s.db().targetMapID, 1);
    ASSERT_TRUE(s.g().Press("/NoBlurCanvus/MapArrows/LeftButton"));
    s.Settle();
    ASSERT_EQ(s.db().targetMapID, 0);
    ASSERT_TRUE(s.g().Press(s.Button(0, 0)->Path()));
    EXPECT_EQ(s.db().GameLevel, 0);
    s.g().Seconds(0.6f); // the intro makes the level's copy 0.5 s after the press
    EXPECT_TRUE(CreateLevel::instance->CurrentLevel);
}

TEST(MapGroupPopIn, ButtonsPopInOneAfterAnotherWithinAThirdOfASecond) {
    MapScreen s(89);
    s.OnMap();
    CreateLevel::instance->stopButtonAni(); // the newest button's pulse is not under test
    MapGroup* g = s.Group(8);
    s.canvas().StartRoutine(g->CloseButton());
    s.g().Frames(2);
    s.canvas().StartRoutine(g->OpenButton());
    s.g().Frames(3); // two ends of frame, then the first pop has begun
    EXPECT_GT(s.Button(8, 0)->transform.localScale.x, 0);
    EXPECT_EQ(s.Button(8, 14)->transform.localScale.x, 0);
    s.g().Seconds(0.32f);
    EXPECT_GT(s.Button(8, 14)->transform.localScale.x, 0) << "the last pop starts within 0.3 s";
    s.g().Seconds(1);
    for (auto& b : g->Buttons) EXPECT_FLOAT_EQ(b->transform.localScale.x, 1);
}

TEST(MapGroupPopIn, ShrinkDuringAPopInLeavesEveryButtonHidden) {
    MapScreen s(89);
    s.OnMap();
    CreateLevel::instance->stopButtonAni(); // the newest button's pulse is not under test
    MapGroup* g = s.Group(8);
    s.canvas().StartRoutine(g->OpenButton());
    s.g().Seconds(0.1f);
    s.canvas().StartRoutine(g->CloseButton());
    s.g().Seconds(1.5f);
    for (auto& b : g->Buttons) EXPECT_EQ(b->transform.localScale.x, 0) << b->name;
}

namespace {
using eng::test::Box;
using eng::test::Under;

// What the frame shows over a level button (its plate, crown or label) or a
// map icon: anything drawn above it, and any other button's parts even under it.
std::set<std::string> Covered(World& w, MapGroup& group, const std::vector<Handle<GameObject>>& icons) {
    DrawList list;
    list.Build(w);
    const auto& items = list.Items();
    std::set<std::string> out;
    for (const auto& h : group.Buttons) {
        GameObject* b = h.Get();
        std::vector<size_t> own;
        for (size_t i = 0; i < items.size(); ++i)
            if (Under(items[i].object, b)) own.push_back(i);
        if (own.empty()) continue;
        const std::string label = b->GetComponentInChildren<Text>(true)->text;
        for (size_t j = 0; j < items.size(); ++j) {
            const GameObject* o = items[j].object;
            if (Under(o, b)) continue;
            const bool otherButton = Under(o, group.ButtonGroup.Get());
            if (j < own.front() && !otherButton) continue;
            for (size_t i : own)
                if (eng::test::Overlap(eng::test::InkOf(items[i]), eng::test::InkOf(items[j])))
                    out.insert(label + " under " + o->Path());
        }
    }
    for (const auto& h : icons) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].object != h.Get()) continue;
            for (size_t j = i + 1; j < items.size(); ++j)
                if (eng::test::Overlap(eng::test::BoxOf(items[i]), eng::test::InkOf(items[j])))
                    out.insert(h->name + " under " + items[j].object->Path());
        }
    }
    return out;
}
} // namespace

// On every map, at both screen shapes, each level button takes a press at its
// centre and nothing is drawn over it or its label, while the newest button
// pulses; the map icons row stays in sight over the scenery.
TEST(MapGroupLayout, EveryLevelButtonIsReachableAndUncoveredOnEveryMap) {
    const int boss[] = {2, 9, 19, 29, 39, 49, 59, 74, 89};
    for (const char* size : {"540x1170", "540x960"}) {
        for (int m = 0; m < 9; ++m) {
            SCOPED_TRACE(std::string(size) + ", map " + std::to_string(m + 1));
            // Every button of the map open; the boss, the newest, pulses.
            MapScreen s(boss[m], {"--size", size});
            s.OnMap();
            ASSERT_EQ(s.db().targetMapID, m);
            MapGroup& group = *s.Group(m);
            for (auto& h : group.Buttons) {
                Vec2 at;
                std::string why;
                EXPECT_TRUE(EventSystem::Current()->AimAt(*h, at, why)) << h->Path() << ": " << why;
            }
            std::set<std::string> covered;
            for (int f = 0; f < 60; f += 4) { // one whole pulse
                covered.merge(Covered(s.g().world(), group, GameScene::instance->IconImage));
                s.g().Frames(4);
            }
            for (const std::string& c : covered) ADD_FAILURE() << c;
            if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
                s.g().app().Screenshot(std::string(keep) + "/map" + std::to_string(m + 1) + "_" + size + ".png");
        }
    }
}

// Where the map's scenery would crowd the map's controls: on map 5 the dot
// row lies over no part of the lantern (it hangs above it); on map 8 no cloud
// shares the rows of the dots and the top buttons, as the clouds drift
// across the whole width.
TEST(MapGroupLayout, TheDotRowAndTheTopButtonsStandClearOfTheScenery) {
    for (const char* size : {"540x960", "540x1170", "540x1260"}) {
        for (int m : {4, 7}) {
            SCOPED_TRACE(std::string(size) + ", map " + std::to_string(m + 1));
            MapScreen s(m == 4 ? 39 : 74, {"--size", size}); // up to the map's own boss
            s.OnMap();
            ASSERT_EQ(s.db().targetMapID, m);
            // The pieces that stand in front: the lantern, the clouds.
            GameObject* scenery = s.Find(ui::test::kMaps + "Map" + std::to_string(m) +
                                         (m == 4 ? "/Scenery/Map5_Chandelier" : "/Scenery/Map8_Cloud"));
            ASSERT_NE(scenery, nullptr);
            const std::string ui = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/";
            std::vector<const GameObject*> controls;
            for (const auto& h : GameScene::instance->IconImage) controls.push_back(h.Get());
            if (m == 7) controls.insert(controls.end(), {s.Find(ui + "BackButton"), s.Find(ui + "OptionButton")});
            DrawList list;
            list.Build(s.g().world());
            std::vector<std::pair<Box, const GameObject*>> art, held;
            for (const DrawItem& it : list.Items()) {
                if (Under(it.object, scenery)) art.push_back({eng::test::BoxOf(it), it.object});
                for (const GameObject* c : controls)
                    if (c && Under(it.object, c)) held.push_back({eng::test::BoxOf(it), c});
            }
            ASSERT_FALSE(art.empty());
            ASSERT_GE(held.size(), 9u);
            for (const auto& [a, piece] : art)
                for (const auto& [c, control] : held) {
                    // A drifting cloud comes to every x: its rows alone count.
                    const bool meets = m == 7 ? std::min(a.y1, c.y1) - std::max(a.y0, c.y0) > 0.5f
                                              : eng::test::Overlap(a, c);
                    EXPECT_FALSE(meets) << piece->Path() << " meets " << control->Path();
                }
        }
    }
}
