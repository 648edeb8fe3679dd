/*
 * Checks the floor code lookups of the two modes. A table pairs codes with their expected name in
 * each mode, with codes outside 0 to 8 giving an empty name, and the named constants are then
 * passed back through the lookup of their own mode.
 */
#include <gtest/gtest.h>

#include "levels/FloorKind.h"

// The two modes name the same codes differently: 3/6 and 5/7 are swapped.
TEST(FloorKind, NamesOfBothModes) {
    struct Row {
        int code;
        std::string_view level, endless;
    };
    const Row rows[] = {
        {0, "First", "First"},        {1, "End", "End"},
        {2, "Basic", "Basic"},        {3, "Champagne", "DoubleFloor"},
        {4, "FastWheel", "FastWheel"}, {5, "DoubleMoving", "Tilt"},
        {6, "DoubleFloor", "Champagne"}, {7, "Tilt", "DoubleMoving"},
        {8, "Curtain", "Curtain"},    {-1, "", ""},
        {9, "", ""},                  {1000, "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(FloorKind::LevelName(r.code), r.level);
        EXPECT_EQ(FloorKind::EndlessName(r.code), r.endless);
    }
}

// With the table above, this ties Level::Champagne to 3 but Endless::Champagne to 6. A constant
// passed to the other mode's lookup would come back as "DoubleFloor".
TEST(FloorKind, ConstantsNameTheirOwnCodes) {
    EXPECT_EQ(FloorKind::LevelName(FloorKind::Level::Champagne), "Champagne");
    EXPECT_EQ(FloorKind::LevelName(FloorKind::Level::DoubleFloor), "DoubleFloor");
    EXPECT_EQ(FloorKind::LevelName(FloorKind::Level::Tilt), "Tilt");
    EXPECT_EQ(FloorKind::EndlessName(FloorKind::Endless::Champagne), "Champagne");
    EXPECT_EQ(FloorKind::EndlessName(FloorKind::Endless::DoubleFloor), "DoubleFloor");
    EXPECT_EQ(FloorKind::EndlessName(FloorKind::Endless::Tilt), "Tilt");
    EXPECT_EQ(FloorKind::EndlessName(FloorKind::Endless::DoubleMoving), "DoubleMoving");
}
