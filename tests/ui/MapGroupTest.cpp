#include "ui/MapGroup.h"

#include "play/CreateLevel.h"
#include "platform/ui/Button.h"
#include "ui/MapScreen.h"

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
