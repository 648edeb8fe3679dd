/*
 * Feeds table text and single floor tokens to LevelTableParser and checks the floors, levels and
 * patterns that come back, or the error thrown. Good input goes through ExpectFloor, which
 * compares a parsed floor field by field with an Expected that spells out just the differences
 * from a plain floor. Bad rows go through ErrorOf, which turns the exception into its message so
 * that a loop can search it for the row and the reason. The parser calls share no state here, so
 * the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/LevelTableError.h"
#include "levels/LevelTableParser.h"

namespace {

// Fields a floor token can change, with the construction values as defaults.
struct Expected {
    int kind = 2;
    bool ifRandom = true;
    float place = 0;
    bool ifWind = false;
    bool ifRandomWind = true;
    bool windToLeft = false;
    bool ifEdge = false;
    bool ifRandomFall = true;
    int fallType = 0;
    bool darkStartplace = false;
    bool specialIfRandom = true;
    float specialPlace = 0;
    float nextFloor = 0;
};

// Checks every field on each call, so a token that sets its own field but also disturbs another
// one fails. The last two checks take no expected value because no token sets those fields. A
// level's D flag does not reach them either: floors of a level flagged D are still expected to
// have ifDark false.
void ExpectFloor(const floorData& f, const Expected& e) {
    EXPECT_EQ(f.FloorType, e.kind);
    EXPECT_EQ(f.ifRandom, e.ifRandom);
    EXPECT_FLOAT_EQ(f.place, e.place);
    EXPECT_EQ(f.ifWind, e.ifWind);
    EXPECT_EQ(f.ifRandomWind, e.ifRandomWind);
    EXPECT_EQ(f.windToLeft, e.windToLeft);
    EXPECT_EQ(f.ifEdge, e.ifEdge);
    EXPECT_EQ(f.ifRandomFall, e.ifRandomFall);
    EXPECT_EQ(f.fallType, e.fallType);
    EXPECT_EQ(f.darkStartplace, e.darkStartplace);
    EXPECT_EQ(f.specialIfRandom, e.specialIfRandom);
    EXPECT_FLOAT_EQ(f.specialPlace, e.specialPlace);
    EXPECT_FLOAT_EQ(f.nextFloor, e.nextFloor);
    EXPECT_FALSE(f.ifDark);
    EXPECT_FALSE(f.ifRandomFloorType);
}

// Returns the message of a LevelTableError, or an empty string when parse accepts the text.
// Callers search the result for a piece of message, so wrongly accepted input fails their
// expectations without a separate check. An exception of another type passes through and fails the
// test.
std::string ErrorOf(void (*parse)(std::string_view), std::string_view text) {
    try {
        parse(text);
    } catch (const LevelTableError& e) {
        return e.what();
    }
    return "";
}

// These two wrappers drop the returned lists, which gives both parse calls the one signature that
// ErrorOf takes as a function pointer.
void Levels(std::string_view t) { LevelTableParser::ParseLevels(t); }
void Patterns(std::string_view t) { LevelTableParser::ParsePatterns(t); }

} // namespace

TEST(LevelTableParser, FloorNotation) {
    struct Row {
        const char* token;
        Expected e;
    };
    // A written value switches off the matching draw even when it equals the default: "6:0" leaves
    // place at 0 but clears ifRandom, and "4:-80f0" leaves fallType at 0 but clears ifRandomFall.
    // In the same way R leaves windToLeft false and shows up only in ifRandomWind. The longest
    // token, "8:90Ds-80h1", reads as kind 8, place 90, dark start, special place -80 and nextFloor
    // 1.
    const Row rows[] = {
        {"2", {}},
        {"7", {.kind = 7}},
        {"6:0", {.kind = 6, .ifRandom = false}},
        {"6:-60D", {.kind = 6, .ifRandom = false, .place = -60, .darkStartplace = true}},
        {"7:100R", {.kind = 7, .ifRandom = false, .place = 100, .ifRandomWind = false}},
        {"7:-100L", {.kind = 7, .ifRandom = false, .place = -100, .ifRandomWind = false, .windToLeft = true}},
        {"2wL", {.ifWind = true, .ifRandomWind = false, .windToLeft = true}},
        {"4w", {.kind = 4, .ifWind = true}},
        {"4e", {.kind = 4, .ifEdge = true}},
        {"2:60ef1", {.ifRandom = false, .place = 60, .ifEdge = true, .ifRandomFall = false, .fallType = 1}},
        {"4:-80f0", {.kind = 4, .ifRandom = false, .place = -80, .ifRandomFall = false}},
        {"3:0f3", {.kind = 3, .ifRandom = false, .ifRandomFall = false, .fallType = 3}},
        {"8h1", {.kind = 8, .nextFloor = 1}},
        {"8Dh1", {.kind = 8, .darkStartplace = true, .nextFloor = 1}},
        {"8s-70", {.kind = 8, .specialIfRandom = false, .specialPlace = -70}},
        {"8:90Ds-80h1",
         {.kind = 8, .ifRandom = false, .place = 90, .darkStartplace = true, .specialIfRandom = false,
          .specialPlace = -80, .nextFloor = 1}},
        {"5:33", {.kind = 5, .ifRandom = false, .place = 33}},
        {"2:12.5", {.ifRandom = false, .place = 12.5f}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.token);
        ExpectFloor(LevelTableParser::ParseFloor(r.token), r.e);
    }
}

TEST(LevelTableParser, MalformedFloorsAreRejectedNamingTheToken) {
    // Several entries sit just past a limit whose accepted side is in the table above: place 100
    // passes and 101 fails, f3 passes and f4 fails, kind 8 passes and 9 fails. Others use marks
    // that are fine elsewhere but not in this arrangement, such as "2ew", the doubled "2ww" and a
    // place after the h part in "2h1:0".
    const char* bad[] = {
        "",       "x",      "9",      "27",    "2:",    "2:abc", "2:101", "2:-100.5", "2f",  "2f4",
        "2fx",    "2s",     "2s200",  "2h",    "2h-1",  "2q",    "2ww",   "2ew",      "2Dw", "2h1:0",
        "2LR",    "2:1:2",  "2:--5",  "2e e",
    };
    for (const char* token : bad) {
        SCOPED_TRACE(token);
        try {
            LevelTableParser::ParseFloor(token);
            // ADD_FAILURE records the problem and lets the loop go on to the remaining tokens,
            // where FAIL would leave the test.
            ADD_FAILURE() << "accepted";
        } catch (const LevelTableError& e) {
            EXPECT_NE(std::string(e.what()).find("floor \"" + std::string(token) + "\""), std::string::npos)
                << e.what();
        }
    }
}

TEST(LevelTableParser, LevelRowGetsStartAndTopFloors) {
    // The third column counts the start and top floors as well as the body: three tokens plus two
    // make 5, and "(none)" plus two makes 2. The raw string opens with a line break, so the parser
    // also meets an empty first line.
    const auto levels = LevelTableParser::ParseLevels(R"(
| 1 | 0 | 2 | - | - | (none) |
| 2 | 0 | 5 | B0 D W E Z | "Jumpy Glass" | 6:-60D 6 4w |
)");
    // The size checks are ASSERTs because the lines after them index into the lists, which would
    // read out of bounds if a row were lost.
    ASSERT_EQ(levels.size(), 2u);

    // A level of two floors is its start floor directly under its top floor.
    ASSERT_EQ(levels[0].FloorList.size(), 2u);
    // The added start floor (kind 0) and top floor (kind 1) have a fixed place of 0. A body floor
    // written without a place, such as the "6" in the second row, keeps its draw.
    ExpectFloor(levels[0].FloorList[0], {.kind = 0, .ifRandom = false});
    ExpectFloor(levels[0].FloorList[1], {.kind = 1, .ifRandom = false});
    EXPECT_FALSE(levels[0].isBoss);
    EXPECT_EQ(levels[0].specialName, "");

    const auto& l = levels[1];
    EXPECT_TRUE(l.isBoss);
    // The digit after B is the cocktail. It has to equal the map index in the second column, here
    // 0 and 0; B1 on map 0 is among the rejected rows below.
    EXPECT_EQ(l.cocktailType, 0);
    EXPECT_TRUE(l.ifDark);
    EXPECT_TRUE(l.ifWind);
    EXPECT_TRUE(l.ifEdge);
    EXPECT_TRUE(l.windZoneZigzag);
    EXPECT_EQ(l.specialName, "Jumpy Glass");
    ASSERT_EQ(l.FloorList.size(), 5u);
    EXPECT_EQ(l.FloorList.front().FloorType, 0);
    ExpectFloor(l.FloorList[1], {.kind = 6, .ifRandom = false, .place = -60, .darkStartplace = true});
    ExpectFloor(l.FloorList[2], {.kind = 6});
    ExpectFloor(l.FloorList[3], {.kind = 4, .ifWind = true});
    EXPECT_EQ(l.FloorList.back().FloorType, 1);
    // Fields the notation cannot set keep their construction values.
    EXPECT_FLOAT_EQ(l.BasicSpeed, 1.5f);
    EXPECT_FLOAT_EQ(l.FastCupSpeed, 1.f);
}

TEST(LevelTableParser, PatternFloorsAreStoredInReverse) {
    // A pattern's count is simply its number of tokens, with nothing added for start or top: five
    // tokens give 5, three give 3.
    const auto patterns = LevelTableParser::ParsePatterns(R"(
| 0 | 5 | D | 2 2 3 3 3 |
| 1 | 3 | W E | 2:-70 4 5:10 |
)");
    ASSERT_EQ(patterns.size(), 2u);
    const auto& p = patterns[0];
    EXPECT_TRUE(p.ifDark);
    EXPECT_FALSE(p.ifWind);
    ASSERT_EQ(p.FloorList.size(), 5u);
    // Read from the last index down, the floors come in play order.
    const int playOrder[] = {2, 2, 3, 3, 3};
    // For k = 0 this reads index 4 and for k = 4 index 0. The order 2 2 3 3 3 is not symmetric, so
    // floors stored in reading order would fail at once.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.FloorList[p.FloorList.size() - 1 - k].FloorType, playOrder[k]) << k;

    const auto& q = patterns[1];
    EXPECT_TRUE(q.ifWind);
    EXPECT_TRUE(q.ifEdge);
    ASSERT_EQ(q.FloorList.size(), 3u);
    EXPECT_EQ(q.FloorList[2].FloorType, 2);
    EXPECT_FLOAT_EQ(q.FloorList[2].place, -70);
    EXPECT_EQ(q.FloorList[0].FloorType, 5);
    EXPECT_FLOAT_EQ(q.FloorList[0].place, 10);
    // Patterns have no start or top floor.
    EXPECT_FALSE(q.isBoss);
}

TEST(LevelTableParser, MalformedLevelRowsNameTheRow) {
    // A valid first row makes the bad one the second, so the error has to point at row 2 and not
    // merely at the first row it meets.
    const std::string good = "| 1 | 0 | 2 | - | - | (none) |\n";
    struct Row {
        const char* row;      // the second row
        const char* because;  // part of the message
    };
    // The base row has two body floors and a count of 4, so it satisfies the count rule and each
    // entry breaks it in one chosen respect. The rows numbered "3" and "two" are still reported as
    // level row 2, which means the row name comes from the position and not from the number cell.
    const Row rows[] = {
        {"| 2 | 0 | 4 | - | - | 2 2", "begin and end with '|'"},
        {"2 | 0 | 4 | - | - | 2 2 |", "begin and end with '|'"},
        {"| 2 | 0 | 4 | - | 2 2 |", "5 columns, expected 6"},
        {"| 2 | 0 | 4 | - | - | 2 2 | x |", "7 columns, expected 6"},
        {"| 3 | 0 | 4 | - | - | 2 2 |", "level number \"3\" out of order"},
        {"| two | 0 | 4 | - | - | 2 2 |", "bad level number"},
        {"| 2 | 9 | 4 | - | - | 2 2 |", "map index 9 outside 0..8"},
        {"| 2 | x | 4 | - | - | 2 2 |", "bad map index"},
        {"| 2 | 0 | 5 | - | - | 2 2 |", "floor count 5 but 2 body floors"},
        {"| 2 | 0 | 4x | - | - | 2 2 |", "bad floor count"},
        {"| 2 | 0 | 4 | Q | - | 2 2 |", "bad flag \"Q\""},
        {"| 2 | 0 | 4 | D D | - | 2 2 |", "bad flag \"D\""},
        {"| 2 | 0 | 4 | B9 | - | 2 2 |", "bad flag \"B9\""},
        {"| 2 | 0 | 4 | B | - | 2 2 |", "bad flag \"B\""},
        {"| 2 | 0 | 4 | DW | - | 2 2 |", "bad flag \"DW\""},
        {"| 2 | 0 | 4 | B1 | - | 2 2 |", "cocktail 1 differs from map 0"},
        {"| 2 | 0 | 4 | - | Jumpy | 2 2 |", "bad special name"},
        {"| 2 | 0 | 4 | - | \"\" | 2 2 |", "bad special name"},
        {"| 2 | 0 | 4 | - | - | 2 2x |", "floor \"2x\""},
        {"| 2 | 0 | 4 | - | - | 0 2 |", "start and top floors"},
        {"| 2 | 0 | 4 | - | - | 2 1 |", "start and top floors"},
        {"| 2 | 0 | 4 | - | - |  |", "empty body column"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const auto message = ErrorOf(Levels, good + r.row + "\n");
        EXPECT_NE(message.find("level design table, level row 2: "), std::string::npos) << message;
        EXPECT_NE(message.find(r.because), std::string::npos) << message;
        EXPECT_NE(message.find(r.row), std::string::npos) << "the message quotes the row: " << message;
    }
}

TEST(LevelTableParser, MalformedPatternRowsNameTheRow) {
    // Patterns are numbered from 0, so two valid rows come first and the bad third row is pattern
    // row 2.
    const std::string good = "| 0 | 1 | - | 2 |\n| 1 | 1 | - | 2 |\n";
    struct Row {
        const char* row;
        const char* because;
    };
    // Z and B are valid flags in a level row but are refused here; D, W and E are the flags the
    // pattern tests accept.
    const Row rows[] = {
        {"| 2 | 1 | - |", "3 columns, expected 4"},
        {"| 5 | 1 | - | 2 |", "pattern number \"5\" out of order"},
        {"| 2 | 2 | - | 2 |", "floor count 2 but 1 floors"},
        {"| 2 | 0 | - |  |", "at least one floor"},
        {"| 2 | 1 | Z | 2 |", "bad flag \"Z\""},
        {"| 2 | 1 | B2 | 2 |", "bad flag \"B2\""},
        {"| 2 | 1 | - | 2:500 |", "floor \"2:500\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const auto message = ErrorOf(Patterns, good + r.row + "\n");
        EXPECT_NE(message.find("level design table, pattern row 2: "), std::string::npos) << message;
        EXPECT_NE(message.find(r.because), std::string::npos) << message;
    }
}

TEST(LevelTableParser, BlankLinesAndPaddingAreIgnored) {
    // Covers an empty line, a line of spaces, a tab before the row, padding inside a cell and a
    // carriage return at the end. The count of 3 is one body floor plus start and top, so the
    // parsed "2:5" lands at index 1.
    const auto levels = LevelTableParser::ParseLevels("\n  \n\t| 1 | 0 | 3 | - | - |   2:5   |  \r\n\n");
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].FloorList.size(), 3u);
    EXPECT_FLOAT_EQ(levels[0].FloorList[1].place, 5);
    // Empty text gives an empty list and no error. The demand for a full set of rows is made by
    // Tuner::BuildLevelTable.
    EXPECT_TRUE(LevelTableParser::ParseLevels("").empty());
}
