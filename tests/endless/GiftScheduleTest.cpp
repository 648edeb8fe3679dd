#include "endless/GiftSchedule.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using eng::Random;

namespace {
/// A sentinel queued after a case's draws: reading it back shows that the
/// case took exactly the draws it was given.
constexpr int kSentinel = 4242;

void ExpectDrawsSpent(const std::string& row) {
    EXPECT_EQ(Random::Range(0, 10000), kSentinel) << row << ": took a different number of draws";
    Random::ClearScript();
}

std::deque<int> WithSentinel(std::deque<int> draws) {
    draws.push_back(kSentinel);
    return draws;
}

std::string Str(const std::vector<int>& v) {
    std::string s = "{";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "}";
}
} // namespace

TEST(GiftSchedule, MadeFromTheDistanceToTheBest) {
    struct Row {
        const char* name;
        int P, B;
        float r;
        std::deque<int> draws; ///< rocket floors first, then balloon floors
        std::vector<int> rockets, springs;
    } rows[] = {
        // g = 39: one rocket (24) and one balloon (8), drawn in [3, 25), sorted.
        {"B=60", 0, 60, 0.7f, {20, 4}, {20}, {4}},
        // g = 6: below one balloon, nothing.
        {"B=12", 0, 12, 0.7f, {}, {}, {}},
        // g = 8: one balloon, Top = 3, so the draw range is [3, 3).
        {"B=14", 0, 14, 0.73f, {3}, {}, {3}},
        // g = 97: four rockets, no balloon (97 mod 24 = 1); sorted ascending.
        {"B=142", 0, 142, 0.7f, {30, 5, 30, 12}, {5, 12, 30, 30}, {}},
        // This run's score counts: 40 of 60 already gives g = 11, one balloon.
        {"P=40 B=60", 40, 60, 0.7f, {10}, {}, {10}},
        {"P=B", 60, 60, 0.7f, {}, {}, {}},
        {"P>B", 70, 60, 0.7f, {}, {}, {}},
        {"first run", 0, 0, 0.7f, {}, {}, {}},
        // Just below the best: g is -1 or 0, nothing.
        {"P=B-1", 59, 60, 0.7f, {}, {}, {}},
        // A damaged saved rate is taken as 0.7: B=60 gives the same as above.
        {"rate 9", 0, 60, 9.f, {20, 4}, {20}, {4}},
        {"rate -1", 0, 60, -1.f, {20, 4}, {20}, {4}},
    };
    for (const Row& row : rows) {
        std::vector<int> rockets, springs;
        GiftSchedule s(rockets, springs);
        Random::ScriptInts(WithSentinel(row.draws));
        s.decideWhereToButRocketAndSpring(row.P, row.B, row.r);
        EXPECT_EQ(s.RocketFloorArray, row.rockets) << row.name << " rockets " << Str(s.RocketFloorArray);
        EXPECT_EQ(s.SpringFloorArray, row.springs) << row.name << " balloons " << Str(s.SpringFloorArray);
        ExpectDrawsSpent(row.name);
    }
}

TEST(GiftSchedule, DrawnFloorsStayInsideTheRange) {
    struct Row {
        int B;
        float r;
        size_t rockets, springs;
        int lo, top; ///< floors drawn in [lo, top); lo when they are equal
    } rows[] = {{60, 0.7f, 1, 1, 3, 25}, {14, 0.73f, 0, 1, 3, 3}};
    Random::Seed(99);
    for (const Row& row : rows)
        for (int round = 0; round < 200; ++round) {
            std::vector<int> rockets, springs;
        GiftSchedule s(rockets, springs);
            s.decideWhereToButRocketAndSpring(0, row.B, row.r);
            ASSERT_EQ(s.RocketFloorArray.size(), row.rockets) << "B=" << row.B;
            ASSERT_EQ(s.SpringFloorArray.size(), row.springs) << "B=" << row.B;
            std::vector<int> all = s.RocketFloorArray;
            all.insert(all.end(), s.SpringFloorArray.begin(), s.SpringFloorArray.end());
            for (int f : all) {
                EXPECT_GE(f, row.lo) << "B=" << row.B;
                if (row.top > row.lo) EXPECT_LT(f, row.top) << "B=" << row.B;
                else EXPECT_EQ(f, row.lo) << "B=" << row.B;
            }
        }
}

// One floor's gift step: the schedule before, the draws, what the floor gets
// and the schedule after.
TEST(GiftSchedule, EachFloorGetsAtMostOneGift) {
    struct Row {
        const char* name;
        std::vector<int> rockets, springs;
        int F, B;
        bool landing, opening, boss;
        std::deque<int> draws;
        GiftKind got;
        std::vector<int> rocketsAfter, springsAfter;
    } rows[] = {
        // Order draw 1: balloons first. The rocket due on the same floor moves up 3.
        {"both due, balloons first", {10, 30}, {10, 20}, 10, 60, false, false, false, {1},
         GiftKind::Spring, {13, 33}, {10, 23}},
        // Order draw 0: rockets first. The balloon due there moves up 12.
        {"both due, rockets first", {10, 30}, {10, 20}, 10, 60, false, false, false, {0},
         GiftKind::Rocket, {10, 42}, {22, 32}},
        {"two balloons due", {}, {10, 10}, 10, 60, false, false, false, {1}, GiftKind::Spring, {}, {10, 13}},
        // A ride's landing floor keeps the rest of the schedule where it is;
        // what else was due on that point moves up instead of being stacked there.
        {"landing, both due", {10, 30}, {10, 20}, 10, 60, true, false, false, {1},
         GiftKind::Spring, {13, 30}, {10, 20}},
        {"landing, two rockets due", {10, 10, 30}, {12}, 10, 60, true, false, false, {0},
         GiftKind::Rocket, {10, 22, 30}, {12}},
        // Nothing due: the balloon chance (7 %), then the rocket chance (2 %).
        {"chance balloon", {30}, {}, 10, 60, false, false, false, {1, 6}, GiftKind::Spring, {30}, {}},
        {"chance rocket", {30}, {}, 10, 60, false, false, false, {0, 7, 1}, GiftKind::Rocket, {30}, {}},
        {"chance none", {30}, {}, 10, 60, false, false, false, {0, 7, 2}, GiftKind::None, {30}, {}},
        // A chance gift moves no schedule.
        {"chance leaves schedule", {12}, {11}, 10, 60, false, false, false, {1, 0}, GiftKind::Spring, {12}, {11}},
        // Floor 2 of the opening: the balloon chance only.
        {"opening balloon", {}, {}, 2, 60, false, true, false, {0, 6}, GiftKind::Spring, {}, {}},
        {"opening none", {}, {}, 2, 60, false, true, false, {0, 7}, GiftKind::None, {}, {}},
        // At or above the best: rocket 2 %, else balloon 8 %; no order draw.
        {"above best rocket", {}, {}, 60, 60, false, false, false, {1}, GiftKind::Rocket, {}, {}},
        {"above best balloon", {}, {}, 61, 60, false, false, false, {2, 7}, GiftKind::Spring, {}, {}},
        {"above best none", {}, {}, 61, 60, false, false, false, {2, 8}, GiftKind::None, {}, {}},
        {"opening above best", {}, {}, 2, 0, false, true, false, {1}, GiftKind::Rocket, {}, {}},
        // An entry at or above the best is never used.
        {"due at the best", {60}, {}, 60, 60, false, false, false, {5, 50}, GiftKind::None, {60}, {}},
        // Boss areas: no gift, no draw; the entry due there is lost.
        {"boss area", {10}, {10}, 10, 60, false, false, true, {}, GiftKind::None, {10}, {10}},
    };
    for (const Row& row : rows) {
        std::vector<int> rockets, springs;
        GiftSchedule s(rockets, springs);
        s.RocketFloorArray = row.rockets;
        s.SpringFloorArray = row.springs;
        Random::ScriptInts(WithSentinel(row.draws));
        EXPECT_EQ(s.Decide(row.F, row.B, row.landing, row.opening, row.boss), row.got) << row.name;
        EXPECT_EQ(s.RocketFloorArray, row.rocketsAfter) << row.name << " rockets " << Str(s.RocketFloorArray);
        EXPECT_EQ(s.SpringFloorArray, row.springsAfter) << row.name << " balloons " << Str(s.SpringFloorArray);
        ExpectDrawsSpent(row.name);
    }
}

TEST(GiftSchedule, TwoFloorCupMovesTheScheduleAboveItsFirstNumber) {
    std::vector<int> rockets, springs;
    GiftSchedule s(rockets, springs);
    s.RocketFloorArray = {9, 10, 11, 20};
    s.SpringFloorArray = {10, 11};
    s.SkipDoubleFloor(10); // the cup takes 10 and 11
    EXPECT_EQ(s.RocketFloorArray, (std::vector<int>{9, 10, 12, 21}));
    EXPECT_EQ(s.SpringFloorArray, (std::vector<int>{10, 12}));
}

// A run below the best, floor by floor as the generator asks: every scheduled
// gift is placed once, on its own floor.
TEST(GiftSchedule, ScheduledGiftsArePlacedOnceEach) {
    std::vector<int> rockets, springs;
    GiftSchedule s(rockets, springs);
    s.RocketFloorArray = {5};
    s.SpringFloorArray = {5, 9};
    std::vector<std::pair<int, GiftKind>> placed;
    Random::Seed(3);
    for (int F = 3; F < 60; ++F) {
        // Keep the chances out of it: order draw 1, then no chance gift.
        Random::ScriptInts({1, 99, 99});
        GiftKind g = s.Decide(F, 60, false, false, false);
        if (g != GiftKind::None) placed.emplace_back(F, g);
        Random::ClearScript();
    }
    // Balloon on 5; the rocket moves to 8; the second balloon 9 -> 12, then
    // the rocket on 8 moves it on by 12 to 24.
    std::vector<std::pair<int, GiftKind>> want = {{5, GiftKind::Spring}, {8, GiftKind::Rocket}, {24, GiftKind::Spring}};
    EXPECT_EQ(placed, want);
}
