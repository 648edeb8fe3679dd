#pragma once
// Reads the rows of the level design table (see LevelDesignTable) into
// levelData records. Every fault is a LevelTableError whose text names the
// row ("level row 12", "pattern row 3") and quotes it.
#include <string_view>
#include <vector>

#include "levels/floorData.h"
#include "levels/levelData.h"

class LevelTableParser {
public:
    /// Level rows, numbered 1, 2, ... in order. Each record gets its start floor
    /// (kind 0) and top floor (kind 1) around the body floors. Throws LevelTableError.
    static std::vector<levelData> ParseLevels(std::string_view rows);

    /// Pattern rows, numbered 0, 1, ... in order. Each FloorList is stored in
    /// reverse play order, so readers take it from the last index down.
    /// Throws LevelTableError.
    static std::vector<levelData> ParsePatterns(std::string_view rows);

    /// One floor in the table's notation ("6:-60D", "8:90Ds-80h1").
    /// Throws LevelTableError naming the token.
    static floorData ParseFloor(std::string_view token);
};
