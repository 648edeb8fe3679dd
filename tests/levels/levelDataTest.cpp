/*
 * Pins the starting values of a default-built level record: flags off, speeds and cup size above
 * zero, special name and floor list empty.
 */
#include <gtest/gtest.h>

#include "levels/levelData.h"

TEST(levelData, ConstructionValues) {
    const levelData l;
    EXPECT_FALSE(l.isBoss);
    EXPECT_FLOAT_EQ(l.BasicSpeed, 1.5f);
    EXPECT_FLOAT_EQ(l.CupSize, 1.f);
    EXPECT_FLOAT_EQ(l.FastCupSpeed, 1.f);
    EXPECT_EQ(l.specialName, "");
    EXPECT_FALSE(l.ifDark);
    EXPECT_FALSE(l.ifWind);
    EXPECT_FALSE(l.ifEdge);
    EXPECT_EQ(l.cocktailType, 0);
    EXPECT_FALSE(l.windZoneZigzag);
    EXPECT_TRUE(l.FloorList.empty());
}
