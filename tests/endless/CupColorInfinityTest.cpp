/*
 * Checks sampled entries of the built-in palette and the wrap of the colour counter after sixteen
 * cups.
 */
#include "endless/CupColorInfinity.h"

#include <gtest/gtest.h>

TEST(CupColorInfinity, TheSixteenBuiltInColours) {
    const auto c = CupColorInfinity::DefaultColors();
    struct Row {
        size_t i;
        int r, g, b;
    };
    for (const Row row : {Row{0, 255, 90, 90}, Row{1, 255, 102, 139}, Row{7, 85, 150, 255}, Row{8, 57, 232, 255},
                          Row{12, 255, 241, 110}, Row{15, 255, 113, 64}}) {
        // Channels are stored from 0 to 1, so 90 is about 0.353; the tolerance absorbs rounding.
        EXPECT_NEAR(c[row.i].r * 255, row.r, 0.5) << "colour " << row.i;
        EXPECT_NEAR(c[row.i].g * 255, row.g, 0.5) << "colour " << row.i;
        EXPECT_NEAR(c[row.i].b * 255, row.b, 0.5) << "colour " << row.i;
        EXPECT_EQ(c[row.i].a, 1) << "colour " << row.i;
    }
}

TEST(CupColorInfinity, TheSeventeenthCupGetsColourZeroAgain) {
    CupColorInfinity cycle;
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(cycle.whichColorNow, k);
        // A null cup still advances the counter.
        cycle.ColorTheCup(nullptr);
    }
    EXPECT_EQ(cycle.whichColorNow, 0);
}
