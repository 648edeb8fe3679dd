/*
 * Checks the process-wide Tuner: building the level table, the fixed tuning numbers, palettes and
 * texts, the mapping from a level to its map button, and the cup sweep times. Much of this is
 * static state that one call changes and a later one reads, so the fixture resets it on both sides
 * of each test. Two hooks, BossPlaceSource and SpeedupSource, stand between Tuner and the saved
 * game, and the tests assign lambdas to them to supply their own values. Bad input is checked
 * twice, once for the fallback value and once for the line in an eng::LogCapture, which has to be
 * alive before the call it observes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levels/LevelTableError.h"
#include "levels/Tuner.h"
#include "platform/Log.h"

namespace {

// Tuner is process-wide state: each test starts from the built table, the
// default hooks and the level-mode sweep times.
class TunerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after each test, so a test that stops halfway still leaves a clean start for
    // the next. It does not touch Tuner::instance or Tuner::screenAspect; the tests that change
    // those put them back themselves.
    static void Reset() {
        Tuner::BossPlaceSource = nullptr;
        Tuner::SpeedupSource = nullptr;
        Tuner::RestoreLevelCupSpeeds();
        Tuner::BuildLevelTable();
    }
};

std::string Hex(const eng::Color& c) { return c.ToHex(); }

} // namespace

// ---- Level table life cycle ------------------------------------------------

TEST_F(TunerTest, CreationStepPublishesTheHolderAndBuildsTheTable) {
    // SetUp has already filled both lists. Emptying them first means the counts below can only
    // come from OnCreate.
    Tuner::LevelList.clear();
    Tuner::EndlessList.clear();
    Tuner tuner;
    tuner.OnCreate();
    EXPECT_EQ(Tuner::instance, &tuner);
    EXPECT_EQ(Tuner::instance->LevelList.size(), 90u);
    EXPECT_EQ(Tuner::instance->EndlessList.size(), 18u);
    // The holder is a local object, so the published pointer has to be cleared before it goes out
    // of scope.
    Tuner::instance = nullptr;
}

TEST_F(TunerTest, BuildingAgainDoesNotAppend) {
    // Together with the build in SetUp these are the second and third builds. If building
    // appended, the level list would hold 270 entries.
    Tuner::BuildLevelTable();
    Tuner::BuildLevelTable();
    EXPECT_EQ(Tuner::LevelList.size(), 90u);
    EXPECT_EQ(Tuner::EndlessList.size(), 18u);
}

TEST_F(TunerTest, MalformedRowIsAStartUpErrorNamingTheRow) {
    std::string levels;
    // Each generated row has one body floor and a count of 3, so the "2y" in row 42 is the only
    // thing wrong in the text. The patterns below are all valid for the same reason.
    for (int n = 1; n <= 90; ++n)
        levels += "| " + std::to_string(n) + " | 0 | 3 | - | - | " + (n == 42 ? "2y" : "2") + " |\n";
    std::string patterns;
    for (int n = 0; n < 18; ++n) patterns += "| " + std::to_string(n) + " | 1 | - | 2 |\n";

    eng::LogCapture log;
    try {
        Tuner::BuildLevelTable(levels, patterns);
        FAIL() << "accepted a malformed row";
    } catch (const LevelTableError& e) {
        EXPECT_NE(std::string(e.what()).find("level row 42"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"2y\""), std::string::npos) << e.what();
    }
    // The failure is both thrown and logged: the exception stops the start-up, and the log line
    // carries the same row name.
    EXPECT_TRUE(log.Contains("error: [Tuner] level design table, level row 42"));
    // The table that was there stays whole.
    EXPECT_EQ(Tuner::LevelList.size(), 90u);
    // The size of 90 alone could not tell the old table from the new one, since the rejected text
    // also has 90 rows. The floor count can: the generated level would have 3 floors, while the
    // table built in SetUp has 4 here.
    EXPECT_EQ(Tuner::LevelList[1].FloorList.size(), 4u);
}

TEST_F(TunerTest, TableMustHoldEveryLevelAndPattern) {
    const std::string oneLevel = "| 1 | 0 | 2 | - | - | (none) |\n";
    const std::string onePattern = "| 0 | 1 | - | 2 |\n";
    std::string levels;
    // A complete set of levels for the second call. Without it the call would have a wrong level
    // count as well, and the pattern count would not be the only thing left to reject.
    for (int n = 1; n <= 90; ++n) levels += "| " + std::to_string(n) + " | 0 | 2 | - | - | (none) |\n";

    eng::LogCapture log;
    EXPECT_THROW(Tuner::BuildLevelTable(oneLevel, onePattern), LevelTableError);
    EXPECT_TRUE(log.Contains("1 level rows, expected 90"));
    EXPECT_THROW(Tuner::BuildLevelTable(levels, onePattern), LevelTableError);
    EXPECT_TRUE(log.Contains("1 pattern rows, expected 18"));
    // Both rejected calls have to leave the lists from SetUp untouched.
    EXPECT_EQ(Tuner::LevelList.size(), 90u);
    EXPECT_EQ(Tuner::EndlessList.size(), 18u);
}

// ---- Tuning numbers ----------------------------------------------------------

TEST_F(TunerTest, TuningNumbers) {
    EXPECT_EQ(Tuner::basicBallForce, 46.f);
    EXPECT_EQ(Tuner::highBallForce, 58.f);
    EXPECT_EQ(Tuner::narrowBallForce, 44.f);
    // The two PlayerCup times are working values that CupSpeed and CupSpeedInfinity overwrite.
    // They hold 2 and 1.2 here because Reset has just restored them.
    EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, 2.f);
    EXPECT_FLOAT_EQ(Tuner::PlayerCupFastTime, 1.2f);
    EXPECT_EQ(Tuner::PlayerCupSize, 1.f);
    EXPECT_FLOAT_EQ(Tuner::MovingCupTime, 3.5f);
    EXPECT_FLOAT_EQ(Tuner::PunchTime, 0.05f);
    EXPECT_EQ(Tuner::tileAngle, 15.f);
    EXPECT_FLOAT_EQ(Tuner::delayTime, 0.5f);
    EXPECT_EQ(Tuner::flyFloor, 8);
    EXPECT_EQ(Tuner::springFloor, 8);
    EXPECT_EQ(Tuner::rocketFloor, 24);
    EXPECT_EQ(Tuner::RocketRate, 2);
    EXPECT_EQ(Tuner::SpringRate, 8);
    EXPECT_EQ(Tuner::SpringRateUnderHigh, 7);
    EXPECT_EQ(Tuner::comboNumber, 12);
    EXPECT_EQ(Tuner::rubberBandingType, 0);
    EXPECT_EQ(Tuner::infinityFloorCount, 16);
    EXPECT_EQ(Tuner::DoubleNoFloorRate, 10);
    EXPECT_EQ(Tuner::LeftNoFloorRate, 20);
    EXPECT_EQ(Tuner::RightNoFloorRate, 20);
    EXPECT_EQ(Tuner::BossStartAt, 20);
    EXPECT_EQ(Tuner::unleashTheEvilLevel, 150);
    EXPECT_EQ(Tuner::environmentFloor, 8);
    EXPECT_EQ(Tuner::DoubleFloorRate, 15);
    EXPECT_EQ(Tuner::SpecialCupRate, 3);
    EXPECT_EQ(Tuner::AllFastWheelFloor, 300);
    EXPECT_TRUE(Tuner::interstitialShowLogic.empty());
    EXPECT_FALSE(Tuner::Tuned);
}

// Draws 0..9 remove both sides, 10..29 the left, 30..49 the right, 50..99 none.
TEST_F(TunerTest, SidePieceRatesCutTheDrawIntoBands) {
    // The edges are running sums: 10, then 10 + 20 = 30, then 30 + 20 = 50. Raising the first rate
    // therefore moves the other two bands up without changing their widths, and takes the room
    // from the draws that remove nothing.
    const int both = Tuner::DoubleNoFloorRate;
    const int left = both + Tuner::LeftNoFloorRate;
    const int right = left + Tuner::RightNoFloorRate;
    EXPECT_EQ(both, 10);
    EXPECT_EQ(left, 30);
    EXPECT_EQ(right, 50);
}

TEST_F(TunerTest, ScreenAspect) {
    // The expected values follow width / height * 2272: 1080 / 1920 is 0.5625, which gives 1278. A
    // square screen gives 2272 itself, and a height of 0 gives 0 in place of a division by zero.
    EXPECT_FLOAT_EQ(Tuner::ScreenAspectFor(1080, 1920), 1278.f);
    EXPECT_FLOAT_EQ(Tuner::ScreenAspectFor(2272, 2272), 2272.f);
    EXPECT_FLOAT_EQ(Tuner::ScreenAspectFor(1080, 2340), 1048.6154f);  // 9:19.5
    EXPECT_EQ(Tuner::ScreenAspectFor(1080, 0), 0.f);

    // Kept so that the end of the test can put it back, since Reset leaves screenAspect alone.
    const float before = Tuner::screenAspect;
    EXPECT_FLOAT_EQ(before, 1278.f);
    Tuner::InitScreenAspect(720, 1280);
    EXPECT_FLOAT_EQ(Tuner::screenAspect, 1278.f);
    Tuner::InitScreenAspect(1080, 2340);
    EXPECT_FLOAT_EQ(Tuner::screenAspect, 1048.6154f);
    {
        eng::LogCapture log;
        // An unusable size logs one warning per call and changes nothing, so the value from the
        // 1080x2340 call is still there after the block.
        Tuner::InitScreenAspect(0, 0);
        Tuner::InitScreenAspect(1080, -5);
        EXPECT_EQ(log.Lines().size(), 2u);
        EXPECT_TRUE(log.Contains("warning: [Tuner] screen size 0x0 unusable"));
    }
    EXPECT_FLOAT_EQ(Tuner::screenAspect, 1048.6154f);
    Tuner::screenAspect = before;
}

// ---- Palettes ------------------------------------------------------------------

TEST_F(TunerTest, NinePalettesOfTwentyOpaqueColours) {
    ASSERT_EQ(Tuner::UIColors.size(), 9u);
    // The size check comes before the colours are read, and an alpha of 1 is required for all 20
    // entries of each palette.
    for (const auto& palette : Tuner::UIColors) {
        ASSERT_EQ(palette.size(), 20u);
        for (const auto& c : palette) EXPECT_EQ(c.a, 1.f);
    }
}

TEST_F(TunerTest, PaletteEntries) {
    struct Row {
        int map, index;
        const char* hex;
    };
    // Outer index is the map: [1][0] and [0][1] differ, which catches a swap.
    const Row rows[] = {
        {0, 0, "#1CB58DFF"},  {1, 0, "#F5ECB9FF"},  {0, 1, "#F17145FF"},  {8, 0, "#D2D2D2FF"},
        {0, 19, "#006299FF"}, {8, 19, "#456D6FFF"}, {3, 1, "#FFFFFFFF"},  {6, 12, "#000000FF"},
        {1, 9, "#200100FF"},  {2, 10, "#7FF1EBFF"}, {3, 11, "#FF395AFF"}, {4, 13, "#FFEC5FFF"},
        {5, 14, "#FFD366FF"}, {6, 15, "#005968FF"}, {7, 16, "#69F8DDFF"}, {8, 17, "#456D6FFF"},
        {2, 18, "#493620FF"}, {8, 6, "#D1D1D1FF"},  {6, 0, "#F15941FF"},  {6, 3, "#F05941FF"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.map) + "/" + std::to_string(r.index));
        EXPECT_EQ(Hex(Tuner::UIColors[r.map][r.index]), r.hex);
    }
    // Background colours of the nine maps (index 12).
    const char* backgrounds[] = {"#001D39FF", "#200100FF", "#3F2B14FF", "#0F2B3FFF", "#333230FF",
                                 "#560723FF", "#000000FF", "#27331DFF", "#073C3FFF"};
    // Goes through all nine maps at one index, where the rows above only sample. A palette placed
    // under the wrong map fails here because the nine colours all differ.
    for (int map = 0; map < 9; ++map) EXPECT_EQ(Hex(Tuner::UIColors[map][12]), backgrounds[map]) << map;
    // Channels are the bytes divided by 255.
    EXPECT_FLOAT_EQ(Tuner::UIColors[0][0].r, 0x1C / 255.f);
    EXPECT_FLOAT_EQ(Tuner::UIColors[0][0].g, 0xB5 / 255.f);
    EXPECT_FLOAT_EQ(Tuner::UIColors[0][0].b, 0x8D / 255.f);
}

// ---- Texts -------------------------------------------------------------------

TEST_F(TunerTest, MapTitles) {
    const char* titles[] = {"Late Night Bar", "Desert Dawn", "Lovely Bistro", "Dressing Room",  "Aromatic Cellar",
                            "Scarlet Room",   "By The Sea",  "In The Clouds", "Summer Paradise"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Tuner::MapTitleText[i], titles[i]);
}

TEST_F(TunerTest, BartenderTextsAsWritten) {
    // Whole strings are compared, so the line breaks and the colour tag are part of what is
    // checked. Any edit to a text in Tuner needs the same edit here.
    EXPECT_EQ(Tuner::JohnOrFBText[0],
              "Hi rookie,\n\nI'm <color=#fff16eff>JOHN</color> the bartender.\n\nThanks for joining us! To be "
              "honest, we're really running out of help here.\n\nLook, if you can help me to deliver all the ice "
              "cubes to the the top floor, I'll teach you how to make some amazing cocktail.\n\nDeal?");
    EXPECT_EQ(Tuner::JohnOrFBText[1], "Wow, you are really good at this!\nHere's your first cocktail.");
    EXPECT_EQ(Tuner::JohnOrFBText[2], "Rate Us, please?");
}

TEST_F(TunerTest, ShareAndSocialTextsAsWritten) {
    EXPECT_EQ(Tuner::ShareText[0], "You've got an amazing post card! Share it with your friends :)");
    EXPECT_EQ(Tuner::ShareText[1], "Don't you wanna share this lovely post card with you friends?");
    EXPECT_EQ(Tuner::ShareText[2], "Beautiful post card! Share it with your friends, we promise they'll love it!");

    EXPECT_EQ(Tuner::FBTitleText[0], "Like Us");
    // Entry 0 has its own title, and its body text below finishes that sentence. Entries 1 to 9
    // share one title and differ only in the body.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(Tuner::FBTitleText[i], "Like this cocktail?") << i;

    const char* fb[] = {
        "on FaceBook, please?",
        "Wanna know the story behind this cocktail & secret agent?",
        "Learn the secret recipe of this cocktail!",
        "Wanna know the story behind this cocktail & Rock Band?",
        "Wanna know the story behind this cocktail & Stage?",
        "Wanna know the story behind this cocktail & Bar manner?",
        "Wanna know the story behind this cocktail & Old Legend?",
        "Wanna know the story behind this cocktail & Hawaii?",
        "Wanna know the story behind this cocktail & Bartender?",
        "Wanna know the story behind this cocktail & Island culture?",
    };
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Tuner::FBText[i], fb[i]) << i;
}

// ---- Level-to-map helpers ----------------------------------------------------

// Every level 0..89 against the default cut: levels 1-3, 4-10, 11-20, 21-30,
// 31-40, 41-50, 51-60, 61-75 and 76-90 as the screens number them.
TEST_F(TunerTest, EveryLevelMapsByTheDefaultCut) {
    // Holds the first level of each map as shown on screen, counted from 1. The tenth entry, 91,
    // belongs to no map; it gives the loop an end for the last one.
    const int firstShown[] = {1, 4, 11, 21, 31, 41, 51, 61, 76, 91};
    for (int map = 0; map < 9; ++map)
        for (int shown = firstShown[map]; shown < firstShown[map + 1]; ++shown) {
            SCOPED_TRACE(shown);
            // Tuner counts levels from 0, hence the minus one. Shown level 11 is passed as 10 and
            // has to give map 2, button 0; shown level 75 is passed as 74 and gives map 7, button
            // 75 - 61 = 14.
            EXPECT_EQ(Tuner::thisButtonGroup(shown - 1), map);
            EXPECT_EQ(Tuner::thisButtonNumber(shown - 1), shown - firstShown[map]);
        }
}

TEST_F(TunerTest, ButtonGroupAndNumberEdges) {
    struct Row {
        int level, group, number;
    };
    // Pairs the last level of a group with the first of the next. Level 9 is button 6 of group 1,
    // because that group starts at level 3, and level 10 opens group 2 at button 0.
    const Row rows[] = {{0, 0, 0},   {2, 0, 2},   {3, 1, 0},   {9, 1, 6},   {10, 2, 0},
                        {59, 6, 9},  {60, 7, 0},  {74, 7, 14}, {75, 8, 0},  {89, 8, 14}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Tuner::thisButtonGroup(r.level), r.group);
        EXPECT_EQ(Tuner::thisButtonNumber(r.level), r.number);
    }
}

// Levels outside the table are clamped into it with a warning, so the pair
// always names a real button.
TEST_F(TunerTest, LevelOutsideTheTableIsClamped) {
    struct Row {
        int level, group, number;
    };
    // Low values act like level 0 and high ones like level 89, which is button 89 - 75 = 14 of
    // group 8. The two integer extremes make sure the clamp comes before any arithmetic that could
    // overflow.
    const Row rows[] = {{-1, 0, 0}, {-1000, 0, 0}, {90, 8, 14}, {500, 8, 14}, {INT32_MIN, 0, 0}, {INT32_MAX, 8, 14}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.level);
        eng::LogCapture log;
        EXPECT_EQ(Tuner::thisButtonGroup(r.level), r.group);
        EXPECT_EQ(Tuner::thisButtonNumber(r.level), r.number);
        // Both helpers clamp for themselves, so each has to write a warning under its own name.
        EXPECT_TRUE(
            log.Contains("warning: [Tuner] thisButtonGroup: level " + std::to_string(r.level) + " outside 0..89"));
        EXPECT_TRUE(log.Contains("warning: [Tuner] thisButtonNumber: level " + std::to_string(r.level)));
    }
    // A separate capture shows that a level inside the table logs nothing.
    eng::LogCapture quiet;
    Tuner::thisButtonGroup(45);
    EXPECT_TRUE(quiet.Lines().empty());
}

// A cut that is not nine ascending last levels ending at 89 is replaced by
// the default, with a warning; nothing reads outside it.
TEST_F(TunerTest, MalformedBossPlaceFallsBackToTheDefault) {
    // Each cut breaks a rule: no entries, too few (one, then eight), too many (ten), two entries
    // out of order, a repeated 9, a negative start, and a last entry below or above 89. The single
    // {89} ends correctly and still fails on its length.
    const std::vector<std::vector<int>> cuts = {
        {},
        {89},
        {2, 9, 19, 29, 39, 49, 59, 74},
        {2, 9, 19, 29, 39, 49, 59, 74, 89, 99},
        {9, 2, 19, 29, 39, 49, 59, 74, 89},
        {2, 9, 9, 29, 39, 49, 59, 74, 89},
        {-1, 9, 19, 29, 39, 49, 59, 74, 89},
        {2, 9, 19, 29, 39, 49, 59, 74, 80},
        {2, 9, 19, 29, 39, 49, 59, 74, 200},
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(::testing::PrintToString(cut));
        // Captures a copy because the hook is static and stays set until TearDown, after the list
        // of cuts has gone out of scope.
        Tuner::BossPlaceSource = [cut] { return cut; };
        eng::LogCapture log;
        // Levels 9 and 89 are the ends of groups 1 and 8 in the default cut, so these four answers
        // show that the default was used in place of the bad cut.
        EXPECT_EQ(Tuner::thisButtonGroup(9), 1);
        EXPECT_EQ(Tuner::thisButtonNumber(9), 6);
        EXPECT_EQ(Tuner::thisButtonGroup(89), 8);
        EXPECT_EQ(Tuner::thisButtonNumber(89), 14);
        EXPECT_TRUE(log.Contains("is not a map cut, using {2,9,19,29,39,49,59,74,89}"));
    }
}

TEST_F(TunerTest, BossPlaceIsReadAfreshOnEachCall) {
    std::vector<int> cut{2, 9, 19, 29, 39, 49, 59, 74, 89};
    // Captures by reference on purpose: the assignment to cut below has to be visible through the
    // hook without setting it again.
    Tuner::BossPlaceSource = [&cut] { return cut; };
    EXPECT_EQ(Tuner::thisButtonGroup(10), 2);
    // The first two groups now end at 4 and 10. Level 10 moves from group 2 to the end of group 1,
    // which starts at 5, so its button is 10 - 5 = 5; level 4 becomes the last button of group 0.
    cut = {4, 10, 19, 29, 39, 49, 59, 74, 89};
    EXPECT_EQ(Tuner::thisButtonGroup(10), 1);
    EXPECT_EQ(Tuner::thisButtonNumber(10), 5);
    EXPECT_EQ(Tuner::thisButtonGroup(4), 0);
    EXPECT_EQ(Tuner::thisButtonNumber(4), 4);
    // The explicit form ignores the hook.
    EXPECT_EQ(Tuner::thisButtonGroup(10, Tuner::DefaultBossPlace), 2);
}

// ---- Cup speeds ----------------------------------------------------------------

TEST_F(TunerTest, CupSpeedInfinityAcrossScores) {
    struct Row {
        int score, type, limit;
        float reduce, reduceFast;
        float cupTime, fastTime;
    };
    // Each time is its full value minus reduction * score / limit, and the score counts no further
    // than the limit. For score 50 and limit 100 that is 2 - 0.5 * 0.5 = 1.75 and 1.2 - 0.4 * 0.5
    // = 1.0; score 1000 gives the same as 100.
    const Row rows[] = {
        // The saved game's defaults: type 1, limit 100, no reduction.
        {0, 1, 100, 0, 0, 2, 1.2f},
        {50, 1, 100, 0, 0, 2, 1.2f},
        {5000, 1, 100, 0, 0, 2, 1.2f},
        // Linear from the full times at 0 to the full reduction at the limit.
        {0, 1, 100, 0.5f, 0.4f, 2, 1.2f},
        {50, 1, 100, 0.5f, 0.4f, 1.75f, 1.0f},
        {99, 1, 100, 0.5f, 0.4f, 1.505f, 0.804f},
        {100, 1, 100, 0.5f, 0.4f, 1.5f, 0.8f},
        {1000, 1, 100, 0.5f, 0.4f, 1.5f, 0.8f},
        // Limit 0 (type 0 by default): the full reduction from the first landing.
        {0, 0, 0, 0.5f, 0.4f, 1.5f, 0.8f},
        {30, 0, 0, 0.5f, 0.4f, 1.5f, 0.8f},
        // A negative score with limit 0 would divide by zero.
        {-5, 0, 0, 0.5f, 0.4f, 1.5f, 0.8f},
        {25, 2, 50, 1.0f, 0.6f, 1.5f, 0.9f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "score " << r.score << " type " << r.type << " limit " << r.limit);
        Tuner::SpeedupInputs in;
        in.gamePoint = r.score;
        in.endlessABTestType2 = r.type;
        // The type picks one slot in each of the three lists. Only that slot is filled, so reading
        // another one would give the wrong times in the rows with a reduction.
        in.SpeedupLevelLimit[r.type] = r.limit;
        in.SpeedupReduceLimit[r.type] = r.reduce;
        in.SpeedupReduceFastWheelLimit[r.type] = r.reduceFast;
        // Start from other values: the operation does not build on them.
        Tuner::PlayerCupTime = 7;
        Tuner::PlayerCupFastTime = 7;
        Tuner::CupSpeedInfinity(in);
        // Uses an absolute tolerance because the division and subtraction round in float.
        EXPECT_NEAR(Tuner::PlayerCupTime, r.cupTime, 1e-5);
        EXPECT_NEAR(Tuner::PlayerCupFastTime, r.fastTime, 1e-5);
    }
}

TEST_F(TunerTest, CupSpeedInfinityReadsTheHook) {
    Tuner::CupSpeedInfinity();  // unset: the saved game's defaults
    EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, 2.f);
    EXPECT_FLOAT_EQ(Tuner::PlayerCupFastTime, 1.2f);

    Tuner::SpeedupSource = [] {
        Tuner::SpeedupInputs in;
        in.gamePoint = 50;
        // Sets only the reduction for type 1, which is the default type, and leaves the limit at
        // its default of 100. Score 50 is halfway, so the cup time loses 0.25, while the fast time
        // stays at 1.2 because its reduction is still 0.
        in.SpeedupReduceLimit = {0, 0.5f, 0};
        return in;
    };
    Tuner::CupSpeedInfinity();
    EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, 1.75f);
    EXPECT_FLOAT_EQ(Tuner::PlayerCupFastTime, 1.2f);
}

TEST_F(TunerTest, CupSpeedInfinityGuardsBadSavedValues) {
    struct Row {
        const char* what;
        Tuner::SpeedupInputs in;
        float cupTime, fastTime;
        const char* logged;
    };
    // The first three rows select a type that at least one list has no slot for, and both times
    // fall back to their full values. In the last two, one time ends up unusable (2 - 3 = -1, or
    // NaN) and is raised to MinCupTime while the other is kept. NaN compares false with
    // everything, so a plain "less than the minimum" test would let it through.
    const Row rows[] = {
        {"type beyond the lists", {.gamePoint = 10, .endlessABTestType2 = 3}, 2, 1.2f, "has no speed-up entry"},
        {"negative type", {.gamePoint = 10, .endlessABTestType2 = -1}, 2, 1.2f, "has no speed-up entry"},
        {"short list", {.endlessABTestType2 = 2, .SpeedupReduceLimit = {0, 0}}, 2, 1.2f, "has no speed-up entry"},
        {"reduction past zero",
         {.gamePoint = 100, .SpeedupReduceLimit = {0, 3, 0}, .SpeedupReduceFastWheelLimit = {0, 0, 0}},
         Tuner::MinCupTime, 1.2f, "below"},
        {"NaN reduction",
         {.gamePoint = 100, .SpeedupReduceFastWheelLimit = {0, std::nanf(""), 0}},
         2, Tuner::MinCupTime, "below"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // 7 is not an expected result in any row, so a guard that returned early without setting
        // the times would be caught.
        Tuner::PlayerCupTime = 7;
        Tuner::PlayerCupFastTime = 7;
        eng::LogCapture log;
        Tuner::CupSpeedInfinity(r.in);
        EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, r.cupTime);
        EXPECT_FLOAT_EQ(Tuner::PlayerCupFastTime, r.fastTime);
        EXPECT_TRUE(log.Contains(r.logged));
    }
}

// The endless speed-up leaves the statics changed; entering a level puts the
// level-mode times back.
TEST_F(TunerTest, EnteringALevelRestoresTheSweepTimes) {
    Tuner::SpeedupInputs in;
    in.gamePoint = 100;
    in.SpeedupReduceLimit = {0, 0.8f, 0};
    in.SpeedupReduceFastWheelLimit = {0, 0.6f, 0};
    Tuner::CupSpeedInfinity(in);
    // ASSERTs, because the restore below proves something only if the times have really moved: 2 -
    // 0.8 = 1.2 and 1.2 - 0.6 = 0.6 at the limit of 100.
    ASSERT_FLOAT_EQ(Tuner::PlayerCupTime, 1.2f);
    ASSERT_FLOAT_EQ(Tuner::PlayerCupFastTime, 0.6f);

    Tuner::RestoreLevelCupSpeeds();
    EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, 2.f);
    EXPECT_FLOAT_EQ(Tuner::PlayerCupFastTime, 1.2f);
}

TEST_F(TunerTest, CupSpeedCopiesTheLevelsOwnTimes) {
    // Level 0 carries 1.5 and 1, which differ from the level-mode times of 2 and 1.2, so the copy
    // is visible.
    Tuner::CupSpeed(0);
    EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, 1.5f);
    EXPECT_FLOAT_EQ(Tuner::PlayerCupFastTime, 1.f);
    Tuner::RestoreLevelCupSpeeds();

    // The nearest indexes on either side of 0..89. Unlike the button helpers, CupSpeed does not
    // clamp: it logs and leaves the times alone, which is why they are restored to 2 just before
    // the loop.
    for (int level : {-1, 90}) {
        eng::LogCapture log;
        Tuner::CupSpeed(level);
        EXPECT_FLOAT_EQ(Tuner::PlayerCupTime, 2.f);
        EXPECT_TRUE(log.Contains("CupSpeed: level " + std::to_string(level) + " not in the level table"));
    }
}
