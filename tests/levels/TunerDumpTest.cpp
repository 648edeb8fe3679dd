/*
 * Builds the level table, dumps it with the tuning numbers, palettes and texts as JSON, and checks
 * samples of the result. The fixture makes a fresh dump for each test, and the tests only read it.
 * Sizes are checked beside sample values, so an added or dropped entry is noticed even where no
 * value is compared.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "levels/Tuner.h"

class TunerDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The speeds are restored and the table built before dumping, because the dump reads
        // process-wide values that another test may have changed.
        Tuner::RestoreLevelCupSpeeds();
        Tuner::BuildLevelTable();
        dump = Tuner::DumpTables();
    }
    nlohmann::json dump;
};

TEST_F(TunerDumpTest, HoldsBothListsWithEveryField) {
    ASSERT_EQ(dump["LevelList"].size(), 90u);
    ASSERT_EQ(dump["EndlessList"].size(), 18u);

    const auto& boss = dump["LevelList"][89];
    EXPECT_EQ(boss["isBoss"], true);
    EXPECT_EQ(boss["cocktailType"], 8);
    EXPECT_EQ(boss["windZoneZigzag"], true);
    EXPECT_EQ(boss["FloorList"].size(), 30u);
    EXPECT_EQ(boss.size(), 11u);

    const auto& curtain = boss["FloorList"][1];  // "8s50"
    EXPECT_EQ(curtain.size(), 15u);
    EXPECT_EQ(curtain["FloorType"], 8);
    EXPECT_EQ(curtain["specialIfRandom"], false);
    EXPECT_EQ(curtain["specialPlace"], 50.0);
    EXPECT_EQ(curtain["ifRandom"], true);

    EXPECT_EQ(dump["LevelList"][3]["specialName"], "Jumpy Glass");
    // Pattern floors in stored order: pattern 0's first floor is last.
    EXPECT_EQ(dump["EndlessList"][0]["FloorList"].back()["FloorType"], 2);
    EXPECT_EQ(dump["EndlessList"][0]["FloorList"].front()["FloorType"], 3);
}

TEST_F(TunerDumpTest, FloatsPrintAsWritten) {
    // Compares printed text because a float widened to double would print 1.2 as
    // 1.2000000476837158.
    EXPECT_EQ(dump["constants"]["PlayerCupFastTime"].dump(), "1.2");
    EXPECT_EQ(dump["constants"]["PunchTime"].dump(), "0.05");
    EXPECT_EQ(dump["LevelList"][0]["BasicSpeed"].dump(), "1.5");
}

TEST_F(TunerDumpTest, PalettesConstantsAndTexts) {
    ASSERT_EQ(dump["UIColors"].size(), 9u);
    for (const auto& palette : dump["UIColors"]) EXPECT_EQ(palette.size(), 20u);
    EXPECT_EQ(dump["UIColors"][1][0], "#F5ECB9FF");

    const auto& c = dump["constants"];
    EXPECT_EQ(c["basicBallForce"], 46.0);
    EXPECT_EQ(c["comboNumber"], 12);
    EXPECT_EQ(c["AllFastWheelFloor"], 300);
    EXPECT_EQ(c.size(), 31u);

    const auto& t = dump["texts"];
    EXPECT_EQ(t["MapTitleText"][8], "Summer Paradise");
    EXPECT_EQ(t["ShareText"][1], "Don't you wanna share this lovely post card with you friends?");
    EXPECT_EQ(t["FBText"].size(), 10u);
    EXPECT_EQ(t["JohnOrFBText"].size(), 3u);

    // Kind 3 has a different name in each mode, so this pair catches swapped lists.
    EXPECT_EQ(dump["FloorKind"]["level"][3], "Champagne");
    EXPECT_EQ(dump["FloorKind"]["endless"][3], "DoubleFloor");
}
