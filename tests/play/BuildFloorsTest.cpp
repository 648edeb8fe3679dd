#include "play/BuildFloors.h"

#include "PlayScene.h"
#include "levels/FloorKind.h"
#include "play/WindZoneScript.h"
#include "platform/ui/Text.h"

using play::test::PlayScene;

namespace {
// Enters a level and lays every remaining floor.
void BuildAll(PlayScene& s, int level) {
    s.Enter(level);
    BuildFloors* b = BuildFloors::instance;
    b->StartRoutine(b->BuildFloor(100));
    s.game.Frames(1);
}
std::string Label(const eng::Handle<eng::GameObject>& o) {
    auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "";
}
FloorData* FloorOf(PlayScene& s, size_t i) { return s.Cup(i)->Parent()->GetComponent<FloorData>(); }
} // namespace

TEST(BuildFloors, LevelOneLaysTheTopFloorRightAbove) {
    PlayScene s;
    s.Enter(0);
    EXPECT_EQ(BuildFloors::nowFloorCount, 2);
    ASSERT_EQ(BuildFloors::instance->cupList.size(), 2u);
    EXPECT_NEAR(s.Cup(1)->Parent()->transform.position().y - s.Cup(0)->Parent()->transform.position().y, 5.4f, 1e-4);
    EXPECT_EQ(FloorOf(s, 0)->nextCup.Get(), s.Cup(1));
    EXPECT_EQ(Label(FloorOf(s, 0)->FloorText), "1");
}

TEST(BuildFloors, JumpyGlassNumbersAndHeights) {
    PlayScene s;
    BuildAll(s, 3);
    auto& cups = BuildFloors::instance->cupList;
    ASSERT_EQ(cups.size(), PlayLevel().FloorList.size());
    EXPECT_EQ(Label(FloorOf(s, 0)->FloorText), "7");
    std::vector<std::string> got;
    for (size_t i = 1; i + 1 < cups.size(); ++i) {
        got.push_back(Label(FloorOf(s, i)->FloorText));
        got.push_back(Label(FloorOf(s, i)->DoubleFloorText));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    float rise = s.Cup(cups.size() - 1)->Parent()->transform.position().y - s.Cup(0)->Parent()->transform.position().y;
    EXPECT_NEAR(rise, 37.8f, 1e-3);
}

TEST(BuildFloors, DarkBossLevelMarksTheDarkStart) {
    PlayScene s;
    BuildAll(s, 2);
    auto& cups = BuildFloors::instance->cupList;
    EXPECT_TRUE(s.CupAt(1)->levelDarkStartHere);
    EXPECT_FALSE(s.CupAt(1)->ifDark);
    for (size_t i = 2; i + 1 < cups.size(); ++i) EXPECT_TRUE(s.CupAt(i)->ifDark) << "floor " << i;
    EXPECT_NEAR(BuildFloors::instance->DarkArea->transform.position().y, s.Cup(2)->Parent()->transform.position().y, 1e-3);
    EXPECT_EQ(s.Cup(cups.size() - 1)->Parent()->name, "FloorCocktailMartini");
}

TEST(BuildFloors, WindFloorsTakeTheirSideTemplateAndKeepTheCupReachable) {
    PlayScene s;
    BuildAll(s, 9); // level 10: floors 3 and 4 blow to the left
    auto& zones = BuildFloors::instance->windZoneList;
    ASSERT_GE(zones.size(), 2u);
    for (auto& z : zones) {
        auto* w = z->GetComponentInChildren<WindZoneScript>(true);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->toLeft);
    }
    for (size_t i : {3u, 4u}) {
        float p = s.Cup(i)->transform.localPosition.x / BuildFloors::CupX(1, s.CupAt(i)->cupWidth) ;
        EXPECT_GE(p, -100.01f);
        EXPECT_LE(p, 70.01f);
        EXPECT_TRUE(s.CupAt(i)->ifWind);
    }
}

TEST(BuildFloors, ZigzagWindAlternatesWithTheCups) {
    PlayScene s;
    BuildAll(s, 53);
    auto& cups = BuildFloors::instance->cupList;
    for (size_t i = 1; i + 1 < cups.size(); ++i)
        EXPECT_NEAR(std::fabs(s.Cup(i)->transform.localPosition.x), s.CupAt(i)->cupMoveTargetX == 0
                        ? (Tuner::screenAspect - s.CupAt(i)->cupWidth) / 200 : s.CupAt(i)->cupMoveTargetX, 1e-3) << i;
}

TEST(BuildFloors, CurtainHeightsFromTheTable) {
    PlayScene s;
    BuildAll(s, 42);
    const auto& list = PlayLevel().FloorList;
    auto& cups = BuildFloors::instance->cupList;
    int curtains = 0;
    for (size_t i = 1; i + 1 < cups.size(); ++i) {
        if (list[i].FloorType != FloorKind::Level::Curtain) continue;
        auto* fd = FloorOf(s, i);
        ASSERT_TRUE(fd->SpecialObj);
        float h = fd->SpecialObj->transform.position().y - fd->transform().position().y;
        EXPECT_NEAR(h, (list[i].nextFloor * 540 + 150) / 100, 1e-3) << "floor " << i;
        ++curtains;
    }
    EXPECT_GT(curtains, 0);
}

TEST(BuildFloors, MissingSidesForADraw) {
    struct Row {
        int draw, value;
    } rows[] = {{0, 3}, {9, 3}, {10, 2}, {29, 2}, {30, 1}, {49, 1}, {50, 0}, {99, 0}};
    for (auto r : rows) EXPECT_EQ(BuildFloors::FallValueForDraw(r.draw), r.value) << "draw " << r.draw;
}

TEST(BuildFloors, SpecialLabelRidesTheFirstBodyCup) {
    PlayScene s;
    s.Enter(17); // "Narrow Glass"
    BuildFloors* b = BuildFloors::instance;
    EXPECT_EQ(Label(b->SpecialText), "Narrow Glass");
    EXPECT_EQ(b->SpecialText->Parent(), s.Cup(1));
    EXPECT_TRUE(b->SpecialImage->activeSelf());
    eng::Vec3 c = s.Cup(1)->transform.position();
    EXPECT_NEAR(b->SpecialImage->transform.position().x, c.x + 0.6f, 1e-3);
    EXPECT_NEAR(b->SpecialImage->transform.position().y, c.y + 2.6f, 1e-3);
}
