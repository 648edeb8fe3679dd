#include <gtest/gtest.h>

#include "levels/floorData.h"

// A floor with nothing set is a basic floor whose cup x, curtain x, missing
// side pieces and wind side are all drawn at build time.
TEST(floorData, ConstructionIsADrawnBasicFloor) {
    const floorData f;
    EXPECT_FALSE(f.ifRandomFloorType);
    EXPECT_TRUE(f.ifRandom);
    EXPECT_TRUE(f.specialIfRandom);
    EXPECT_TRUE(f.ifRandomFall);
    EXPECT_TRUE(f.ifRandomWind);
    EXPECT_FALSE(f.windToLeft);
    EXPECT_FALSE(f.darkStartplace);
    EXPECT_EQ(f.fallType, 0);
    EXPECT_FALSE(f.ifDark);
    EXPECT_FALSE(f.ifWind);
    EXPECT_FALSE(f.ifEdge);
    EXPECT_EQ(f.FloorType, 2);
    EXPECT_EQ(f.nextFloor, 0.f);
    EXPECT_EQ(f.specialPlace, 0.f);
    EXPECT_EQ(f.place, 0.f);
}
