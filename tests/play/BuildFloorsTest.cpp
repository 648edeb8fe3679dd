#include "play/BuildFloors.h"

#include "PlayScene.h"
#include "levels/FloorKind.h"
#include "play/Floor.h"
#include "play/WindZoneScript.h"
#include "platform/ui/Text.h"

#include <cstdlib>
#include <cstring>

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

// Edge floors on every screen from 9:16 to 9:21: the shelf ends one glass
// width inside the screen edge and the side pieces fill that width to the
// edge, so a missing side is a plain gap, and a glass swept to a missing side
// falls once it has left the shelf. (Scaled by a fixed 0.7 the shelf reached
// past a 9:21 screen's edges: the pieces were out of view and a glass fell
// while wholly over the shelf.)
TEST(BuildFloors, EdgeFloorsFitEveryScreenFromNineBySixteenToTwentyOne) {
    for (const char* size : {"540x960", "540x1170", "540x1260"}) {
        SCOPED_TRACE(size);
        PlayScene s(7, {"--size", size});
        int h = std::atoi(std::strchr(size, 'x') + 1);
        ASSERT_NEAR(Tuner::screenAspect, 2272.f * 540 / h, 1);
        const float edge = Tuner::screenAspect / 200;
        s.Enter(21); // level 22: floor 1 whole, floor 2 without its right side, floor 3 without its left
        for (size_t i = 1; i <= 3; ++i) {
            SCOPED_TRACE("floor " + std::to_string(i));
            PlayerCup* pc = s.CupAt(i);
            ASSERT_TRUE(pc->fallable);
            Floor* slab = pc->Floor->GetComponent<Floor>();
            const float w = pc->cupWidth / 100;
            const float half = slab->transform().localScale.x * 7; // the template slab is 14 wide
            const float x0 = slab->transform().position().x;
            EXPECT_NEAR(x0 + half, edge - w, 1e-3) << "the shelf ends a glass width inside the edge";
            EXPECT_NEAR(x0 - half, -(edge - w), 1e-3);
            EXPECT_EQ(slab->RightFallFloorGroup->activeSelf(), i != 2);
            EXPECT_EQ(slab->LeftFallFloorGroup->activeSelf(), i != 3);
            for (auto [side, sign] : {std::pair{&slab->LeftFallFloor, -1.f}, std::pair{&slab->RightFallFloor, 1.f}}) {
                // Side by side from the shelf's end to the screen's edge, all on screen.
                float from = edge - w;
                for (auto& piece : *side) {
                    const float pw = piece->transform.WorldMatrix().ApplyVector({1.2f, 0}).x;
                    EXPECT_NEAR(sign * piece->transform.position().x, from + pw / 2, 1e-3);
                    from += pw;
                }
                EXPECT_NEAR(from, edge, 1e-3) << "the last piece ends at the screen edge";
            }
        }
        // Floor 2's glass sweeps left (its side there is knocked off), then
        // right, where nothing is left: it falls, beyond the shelf's end.
        PlayerCup* pc = s.CupAt(2);
        eng::GameObject* glass = s.Cup(2);
        pc->SetEnabled(true);
        ASSERT_TRUE(s.RunUntil([&] { return pc->falling; }, 60 * 6));
        Floor* slab = pc->Floor->GetComponent<Floor>();
        const float shelfEnd = slab->transform().position().x + slab->transform().localScale.x * 7;
        const float glassLeft = glass->transform.position().x - pc->cupWidth / 200;
        EXPECT_GE(glassLeft, shelfEnd - 1e-3) << "the glass falls once it has left the shelf";
        EXPECT_TRUE(pc->ifLeftFalled) << "the left side went on the way";
    }
}

// A passed floor goes off only once nothing of it can show and the clean-up
// trigger has taken its cup off the list (greying walks the list).
TEST(BuildFloors, PassedFloorsGoOffOnceWhollyBelowTheScreen) {
    struct Row {
        const char* name;
        std::vector<float> scrolls; ///< world moves, each followed by a few frames
        bool startFloorOn;
    };
    const Row rows[] = {
        {"in the clean-up trigger, within two rises of the screen", {-9.2f}, true},
        {"through the trigger and wholly below", {-9.2f, -6.f}, false},
        {"jumped past the trigger: its cup is still listed", {-15.2f}, true},
    };
    for (const Row& r : rows) {
        PlayScene s;
        s.Enter(1);
        eng::GameObject* start = s.Cup(0)->Parent();
        eng::GameObject* second = s.Cup(1)->Parent();
        for (float dy : r.scrolls) {
            s.ball().World->transform.localPosition.y += dy;
            s.game.Frames(3);
        }
        EXPECT_EQ(start->activeInHierarchy(), r.startFloorOn) << r.name;
        EXPECT_TRUE(second->activeInHierarchy()) << r.name;
        EXPECT_NE(start->GetComponent<FloorData>(), nullptr) << r.name << ": its record stays readable";
    }
}
