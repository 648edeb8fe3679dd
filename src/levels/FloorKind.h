#pragma once
// The floor kind codes kept in floorData::FloorType. Each code is the index of
// a floor template in the mode's template array; the two modes order their
// arrays differently (3/6 and 5/7 are swapped in endless mode).
#include <string_view>

struct FloorKind {
    /// Codes of the level-mode template array.
    struct Level {
        static constexpr int First = 0;
        static constexpr int End = 1;
        static constexpr int Basic = 2;
        static constexpr int Champagne = 3;
        static constexpr int FastWheel = 4;
        static constexpr int DoubleMoving = 5;
        static constexpr int DoubleFloor = 6;
        static constexpr int Tilt = 7;
        static constexpr int Curtain = 8;
    };
    /// Codes of the endless template array.
    struct Endless {
        static constexpr int First = 0;
        static constexpr int End = 1;
        static constexpr int Basic = 2;
        static constexpr int DoubleFloor = 3;
        static constexpr int FastWheel = 4;
        static constexpr int Tilt = 5;
        static constexpr int Champagne = 6;
        static constexpr int DoubleMoving = 7;
        static constexpr int Curtain = 8;
    };
    static constexpr int Count = 9;

    /// Level-mode name of a code ("First" .. "Curtain"); empty outside 0..8.
    static std::string_view LevelName(int code);
    /// Endless name of a code; empty outside 0..8.
    static std::string_view EndlessName(int code);
};
