/*
 * Builds the level and endless pattern tables through Tuner and holds them to the design: totals,
 * floor kinds, flags, positions and the map column. The fixture builds the tables once, and its
 * tests then only read the shared Tuner lists, so they do not depend on each other's order. Levels
 * are numbered from 1 and stored from 0, while patterns are numbered from 0. A level's floors run
 * from the start floor at index 0 to the top floor at the last index, with the body floors between
 * them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "levels/LevelDesignTable.h"
#include "levels/Tuner.h"

// The built-in level design, read through the game's own table.

namespace {

class LevelDesignTableTest : public ::testing::Test {
protected:
    // Runs once before the first test of this fixture, not before each one. A test that changed
    // the Tuner lists would therefore affect those after it.
    static void SetUpTestSuite() { Tuner::BuildLevelTable(); }
    // Takes the design's level number: Level(1) reads index 0, and at() rejects a number past the
    // end instead of reading beyond the list.
    static const levelData& Level(int number) { return Tuner::LevelList.at(number - 1); }
};

// Kinds of the body floors of a level, bottom to top.
std::vector<int> BodyKinds(const levelData& l) {
    std::vector<int> kinds;
    // Written as i + 1 < size because size() - 1 would wrap on an empty list. A level of two
    // floors has no body and gives an empty result.
    for (size_t i = 1; i + 1 < l.FloorList.size(); ++i) kinds.push_back(l.FloorList[i].FloorType);
    return kinds;
}

// Returns level numbers, not indexes, so the sets can be compared with the design directly. The
// plain function pointer accepts only lambdas without captures.
std::set<int> LevelsWhere(bool (*pick)(const levelData&)) {
    std::set<int> numbers;
    for (size_t i = 0; i < Tuner::LevelList.size(); ++i)
        if (pick(Tuner::LevelList[i])) numbers.insert(static_cast<int>(i) + 1);
    return numbers;
}

// The flag is a pointer to member, so one loop serves any bool field of floorData.
bool AnyFloor(const levelData& l, bool floorData::*flag) {
    for (const auto& f : l.FloorList)
        if (f.*flag) return true;
    return false;
}

} // namespace

// Stands outside the fixture, as a parse error in the fixture's setup would not be reported as
// this check. In a full run the tables are thus built twice, and the 90 levels expected below hold
// only if a rebuild replaces the rows instead of adding to them.
TEST(LevelDesignTable, BuiltInRowsReadCleanly) {
    EXPECT_NO_THROW(Tuner::BuildLevelTable());
}

TEST_F(LevelDesignTableTest, NinetyLevelsAndEighteenPatterns) {
    EXPECT_EQ(Tuner::LevelList.size(), 90u);
    EXPECT_EQ(Tuner::EndlessList.size(), 18u);
    size_t levelFloors = 0, patternFloors = 0;
    for (const auto& l : Tuner::LevelList) levelFloors += l.FloorList.size();
    for (const auto& p : Tuner::EndlessList) patternFloors += p.FloorList.size();
    EXPECT_EQ(levelFloors, 1173u);
    EXPECT_EQ(patternFloors, 155u);
}

TEST_F(LevelDesignTableTest, EveryLevelRunsFromStartFloorToTopFloor) {
    for (int n = 1; n <= 90; ++n) {
        SCOPED_TRACE(n);
        const auto& floors = Level(n).FloorList;
        // Must be an ASSERT: front() and back() below need a floor to exist, and with fewer than
        // two floors both ends would be the same one.
        ASSERT_GE(floors.size(), 2u);
        ASSERT_LE(floors.size(), 31u);
        for (const auto* end : {&floors.front(), &floors.back()}) {
            EXPECT_FALSE(end->ifRandom);
            EXPECT_EQ(end->place, 0.f);
        }
        EXPECT_EQ(floors.front().FloorType, 0);
        EXPECT_EQ(floors.back().FloorType, 1);
        // Body floors use kinds 2 to 8 only. Kinds 0 and 1 are kept for the two ends, and
        // positions stay within -100 to 100.
        for (size_t i = 1; i + 1 < floors.size(); ++i) {
            EXPECT_GE(floors[i].FloorType, 2);
            EXPECT_LE(floors[i].FloorType, 8);
            EXPECT_GE(floors[i].place, -100.f);
            EXPECT_LE(floors[i].place, 100.f);
        }
    }
}

TEST_F(LevelDesignTableTest, FloorCountsPerKindAndFixedPositions) {
    std::map<int, int> perKind;
    int fixed = 0;
    for (const auto& l : Tuner::LevelList)
        for (const auto& f : l.FloorList) {
            ++perKind[f.FloorType];
            // Counts the start and top floors too, which are never random: 180 of the 375 fixed
            // positions are ends, leaving 195 body floors with a fixed position.
            fixed += f.ifRandom ? 0 : 1;
        }
    // The counts add up to the 1173 level floors checked above: 90 starts, 90 tops and 993 body
    // floors. Changing a floor's kind moves two entries here but leaves that total alone.
    const std::map<int, int> expected{{0, 90},  {1, 90},  {2, 147}, {3, 160}, {4, 137},
                                      {5, 116}, {6, 173}, {7, 174}, {8, 86}};
    EXPECT_EQ(perKind, expected);
    EXPECT_EQ(fixed, 375);
}

TEST_F(LevelDesignTableTest, FirstLevelIsJustStartAndTop) {
    const auto& l = Level(1);
    ASSERT_EQ(l.FloorList.size(), 2u);
    EXPECT_FALSE(l.isBoss);
    EXPECT_EQ(l.specialName, "");
}

TEST_F(LevelDesignTableTest, BossLevelsCarryTheirCocktail) {
    const std::set<int> bosses{3, 10, 20, 30, 40, 50, 60, 75, 90};
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return l.isBoss; }), bosses);
    int cocktail = 0;
    // The set iterates in ascending order, so the types run from 0 for level 3 and 1 for level 10
    // up to 8 for level 90. Inserting a boss level shifts the types expected of all later ones.
    for (int n : bosses) EXPECT_EQ(Level(n).cocktailType, cocktail++) << n;
    for (int n = 1; n <= 90; ++n) {
        if (!bosses.count(n)) {
            // Ordinary levels hold 0 as well, the same value as boss level 3, so cocktailType
            // means something only together with isBoss.
            EXPECT_EQ(Level(n).cocktailType, 0) << n;
        }
    }
}

// A sample of rows against the design, floor by floor.
TEST_F(LevelDesignTableTest, SampleRowsFloorByFloor) {
    struct Row {
        int level;
        std::vector<int> kinds;
    };
    // The kinds leave out both ends: level 75 lists 29 here and has 31 floors, level 90 lists 28
    // and has 30.
    const Row rows[] = {
        {3, {2, 2, 2, 2}},
        {10, {2, 2, 2, 2, 6, 6}},
        {20, {2, 2, 2, 7, 7, 2, 2}},
        {30, {6, 6, 2, 2, 6, 3, 4, 4, 4}},
        {40, {3, 3, 3, 4, 4, 4, 4, 5, 4, 5, 7, 7, 7, 4, 4, 4, 2, 2, 2}},
        {50, {6, 6, 8, 3, 8, 3, 7, 5, 7, 5, 6, 6, 6, 6, 2, 4, 3, 4, 3}},
        {60, {2, 4, 4, 3, 7, 7, 7, 7, 7, 8, 8, 8, 8, 5, 6, 6, 6, 6}},
        {75, {4, 4, 4, 4, 3, 3, 3, 6, 2, 6, 3, 6, 5, 6, 8, 6, 6, 6, 6, 6, 7, 3, 7, 3, 7, 5, 5, 5, 5}},
        {90, {8, 3, 8, 3, 7, 3, 7, 3, 7, 5, 7, 5, 7, 6, 6, 3, 3, 5, 5, 5, 5, 6, 6, 5, 5, 5, 5, 5}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(BodyKinds(Level(r.level)), r.kinds);
    }
    EXPECT_EQ(Level(75).FloorList.size(), 31u);  // the longest
    EXPECT_EQ(Level(90).FloorList.size(), 30u);
}

TEST_F(LevelDesignTableTest, SampleModifiersLandInTheirFields) {
    // Level 3 "2D 2 2 2": the dark area starts on the first body floor.
    EXPECT_TRUE(Level(3).ifDark);
    // Index 1 is the first body floor, since index 0 holds the start floor. The same offset
    // applies to the indexes below.
    EXPECT_TRUE(Level(3).FloorList[1].darkStartplace);

    // Level 10 "2wL": wind with a fixed left side.
    const auto& windy = Level(10).FloorList[3];
    EXPECT_TRUE(windy.ifWind);
    EXPECT_FALSE(windy.ifRandomWind);
    EXPECT_TRUE(windy.windToLeft);

    // Level 20 "2ef1 2ef2 ...": edge floors with fixed missing sides.
    EXPECT_TRUE(Level(20).FloorList[1].ifEdge);
    // A side written in the row turns the random choice off. If this flag stayed set, the fallType
    // checked next would not be a fixed side.
    EXPECT_FALSE(Level(20).FloorList[1].ifRandomFall);
    EXPECT_EQ(Level(20).FloorList[1].fallType, 1);
    EXPECT_EQ(Level(20).FloorList[2].fallType, 2);

    // Level 30 "3:0ef3 4:60ef3".
    const auto& f30 = Level(30).FloorList[7];
    EXPECT_EQ(f30.FloorType, 4);
    EXPECT_FALSE(f30.ifRandom);
    EXPECT_FLOAT_EQ(f30.place, 60);
    EXPECT_EQ(f30.fallType, 3);
    EXPECT_TRUE(Level(30).windZoneZigzag);

    // Level 43 "8:90Ds-80h1": the dark curtain floor.
    const auto& f43 = Level(43).FloorList[5];
    // The text splits into kind 8, cup position 90, D for the dark start, s-80 for the curtain's
    // own position and h1 for nextFloor.
    EXPECT_EQ(f43.FloorType, 8);
    EXPECT_FLOAT_EQ(f43.place, 90);
    EXPECT_TRUE(f43.darkStartplace);
    EXPECT_FALSE(f43.specialIfRandom);
    EXPECT_FLOAT_EQ(f43.specialPlace, -80);
    EXPECT_FLOAT_EQ(f43.nextFloor, 1);

    // Level 90 "8s50 3:50": the curtain x is fixed, the cup x drawn.
    const auto& f90 = Level(90).FloorList[1];
    // "8s50" has no colon part, so ifRandom stays set for the cup while s50 clears only
    // specialIfRandom. The two positions are fixed independently.
    EXPECT_TRUE(f90.ifRandom);
    EXPECT_FALSE(f90.specialIfRandom);
    EXPECT_FLOAT_EQ(f90.specialPlace, 50);
    EXPECT_TRUE(Level(90).FloorList[5].ifWind);
    EXPECT_TRUE(Level(90).FloorList[18].ifEdge);
}

// Level 54 fixes every wind side, alternating R and L, while the cup
// alternates between the right end and the left end.
TEST_F(LevelDesignTableTest, Level54AlternatesWindAndCupEnds) {
    const auto& l = Level(54);
    EXPECT_TRUE(l.ifWind);
    const auto& floors = l.FloorList;
    ASSERT_EQ(floors.size(), 12u);
    for (size_t i = 1; i + 1 < floors.size(); ++i) {
        SCOPED_TRACE(i);
        // Body floors are indexes 1 to 10. Index 1 has its cup at 100 and wind not to the left,
        // index 2 has its cup at -100 and wind to the left, and so on in turn.
        const bool right = i % 2 == 1;
        EXPECT_FALSE(floors[i].ifRandomWind);
        EXPECT_EQ(floors[i].windToLeft, !right);
        EXPECT_FLOAT_EQ(floors[i].place, right ? 100 : -100);
    }
}

TEST_F(LevelDesignTableTest, SpecialNamesIntroduceTheirKind) {
    struct Row {
        int level;
        const char* name;
        int kind;
    };
    const Row rows[] = {{4, "Jumpy Glass", 6},   {6, "Rushing Glass", 4}, {12, "Leaning Glass", 7},
                        {18, "Narrow Glass", 3}, {21, "Curtain", 8},      {26, "Sliding Glass", 5}};
    // Exactly six levels carry a name, so the six rows above are the full list and a new named
    // level needs a row of its own.
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return !l.specialName.empty(); }).size(), 6u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        const auto& l = Level(r.level);
        EXPECT_EQ(l.specialName, r.name);
        EXPECT_EQ(BodyKinds(l), (std::vector<int>{r.kind, r.kind, r.kind}));
        // Centred first floor, except in level 6.
        EXPECT_EQ(!l.FloorList[1].ifRandom, r.level != 6);
        // The first level that uses the kind.
        for (int n = 1; n < r.level; ++n)
            for (int k : BodyKinds(Level(n))) EXPECT_NE(k, r.kind) << "level " << n;
    }
}

TEST_F(LevelDesignTableTest, LevelFlags) {
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return l.ifDark; }),
              (std::set<int>{3, 5, 9, 13, 15, 17, 24, 28, 29, 41, 43, 44, 46, 48, 49, 50, 64, 68, 72, 78, 83, 85, 87}));
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return l.ifWind; }), (std::set<int>{54, 57, 59, 60, 66, 81}));
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return l.ifEdge; }),
              (std::set<int>{31, 33, 35, 38, 40, 63, 67, 69, 73, 79}));
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return l.windZoneZigzag; }),
              (std::set<int>{30, 59, 60, 75, 81, 88, 90}));
}

TEST_F(LevelDesignTableTest, FloorFlags) {
    // No level here is also in the level-wide wind set above, and the same holds for edges.
    // Looking at only the floor flag or only the level flag misses part of the levels.
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return AnyFloor(l, &floorData::ifWind); }),
              (std::set<int>{10, 16, 17, 28, 52, 53, 55, 64, 75, 80, 87, 88, 89, 90}));
    EXPECT_EQ(LevelsWhere([](const levelData& l) { return AnyFloor(l, &floorData::ifEdge); }),
              (std::set<int>{20, 22, 25, 27, 28, 30, 34, 37, 39, 64, 75, 80, 87, 88, 90}));
    // Darkness in levels is carried by the level's ifDark and one floor's darkStartplace. The
    // floor's own ifDark stays clear throughout.
    EXPECT_TRUE(LevelsWhere([](const levelData& l) { return AnyFloor(l, &floorData::ifDark); }).empty());
    EXPECT_TRUE(LevelsWhere([](const levelData& l) { return AnyFloor(l, &floorData::ifRandomFloorType); }).empty());
}

TEST_F(LevelDesignTableTest, EachDarkLevelMarksExactlyOneDarkStart) {
    for (int n = 1; n <= 90; ++n) {
        int marks = 0;
        for (const auto& f : Level(n).FloorList) marks += f.darkStartplace ? 1 : 0;
        // Counting the marks, instead of looking for one, also catches a second dark start in a
        // level, or a stray one in a level that is not dark.
        EXPECT_EQ(marks, Level(n).ifDark ? 1 : 0) << "level " << n;
    }
}

TEST_F(LevelDesignTableTest, SpeedsAndSizeKeepTheirConstructionValues) {
    // Iterates over pointers because a braced list of the lists themselves would copy both tables.
    for (const auto* list : {&Tuner::LevelList, &Tuner::EndlessList})
        for (const auto& l : *list) {
            EXPECT_FLOAT_EQ(l.BasicSpeed, 1.5f);
            EXPECT_FLOAT_EQ(l.CupSize, 1.f);
            EXPECT_FLOAT_EQ(l.FastCupSpeed, 1.f);
        }
}

// The table's map column is the default map cut.
TEST_F(LevelDesignTableTest, MapColumnAgreesWithTheDefaultCut) {
    std::string_view rows = LevelDesignTable::LevelRows();
    int checked = 0;
    while (!rows.empty()) {
        const auto end = rows.find('\n');
        const auto line = rows.substr(0, end);
        // A last line without a newline gives npos, and npos + 1 wraps to 0. That would remove
        // nothing and loop forever, so the remaining text is dropped as a whole.
        rows.remove_prefix(end == std::string_view::npos ? rows.size() : end + 1);
        if (line.empty()) continue;
        // The first character is skipped as the leading bar, and stoi stops at the next one: a row
        // starting "|54|3|" reads as level 54 and map 3. The search for the second bar starts at 1
        // to pass over the leading one.
        const int level = std::stoi(std::string(line.substr(1)));
        const int map = std::stoi(std::string(line.substr(line.find('|', 1) + 1)));
        EXPECT_EQ(Tuner::thisButtonGroup(level - 1, Tuner::DefaultBossPlace), map) << line;
        ++checked;
    }
    // Without this count, an empty table would pass, as the loop would compare nothing.
    EXPECT_EQ(checked, 90);
}

TEST_F(LevelDesignTableTest, Patterns) {
    struct Row {
        int pattern;
        bool dark, wind, edge;
        std::vector<int> playOrder;
    };
    const Row rows[] = {
        {0, true, false, false, {2, 2, 3, 3, 3}},
        {1, false, true, false, {2, 2, 2, 2, 2}},
        {3, false, false, true, {2, 2, 2, 2, 2, 2, 2, 2}},
        {9, false, true, false, {5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {12, false, false, false, {8, 4, 7, 4, 6, 4, 8, 4, 7, 4}},
        {17, false, false, true, {4, 8, 4, 8, 4, 8, 3, 6, 3, 6, 3, 6, 3}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pattern);
        const auto& p = Tuner::EndlessList.at(r.pattern);
        EXPECT_EQ(p.ifDark, r.dark);
        EXPECT_EQ(p.ifWind, r.wind);
        EXPECT_EQ(p.ifEdge, r.edge);
        std::vector<int> fromTheEnd;
        // Patterns are stored in reverse of play order, so the list is walked backwards. Pattern
        // 12 is played 8, 4, 7 and so on, which puts its opening 8 at the last index.
        for (auto it = p.FloorList.rbegin(); it != p.FloorList.rend(); ++it) fromTheEnd.push_back(it->FloorType);
        EXPECT_EQ(fromTheEnd, r.playOrder);
    }
    // Pattern 1 "2:-70 2:-70 2:0 2:70 2:70": the first floor sits at the last index.
    const auto& p1 = Tuner::EndlessList[1].FloorList;
    EXPECT_FLOAT_EQ(p1.back().place, -70);
    EXPECT_FLOAT_EQ(p1.front().place, 70);
    // Pattern 8 ends "4:-50f0": stored first.
    const auto& p8 = Tuner::EndlessList[8].FloorList;
    EXPECT_FLOAT_EQ(p8.front().place, -50);
    // An explicit f0 is a fixed choice too, so the random flag is off here just as for other
    // numbers.
    EXPECT_FALSE(p8.front().ifRandomFall);
    EXPECT_EQ(p8.back().fallType, 2);
}

TEST_F(LevelDesignTableTest, PatternsSetOnlyTheirFeatureFlags) {
    int longestWindy = 0;
    for (const auto& p : Tuner::EndlessList) {
        EXPECT_FALSE(p.isBoss);
        EXPECT_EQ(p.cocktailType, 0);
        EXPECT_EQ(p.specialName, "");
        EXPECT_FALSE(p.windZoneZigzag);
        for (const auto& f : p.FloorList) {
            // Patterns set dark, wind and edge for the pattern as a whole and leave the floor
            // flags clear, unlike levels, where single floors can carry wind or edge.
            EXPECT_FALSE(f.ifWind || f.ifEdge || f.ifDark || f.darkStartplace || f.ifRandomFloorType);
            EXPECT_GE(f.FloorType, 2);
        }
        if (p.ifWind) longestWindy = std::max(longestWindy, static_cast<int>(p.FloorList.size()));
    }
    // The maximum starts at 0, so this also fails if no pattern has wind at all.
    EXPECT_EQ(longestWindy, 13);
}
