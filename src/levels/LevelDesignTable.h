#pragma once
// The level design table, kept in its own notation so it can be read against
// the design line by line. LevelTableParser turns the rows into records.
#include <string_view>

struct LevelDesignTable {
    /// One row per level, in order:
    /// | level | map | floors | flags | special name | body floors |
    static std::string_view LevelRows();
    /// One row per endless boss-area pattern, floors in play order:
    /// | pattern | floors | flags | floors in play order |
    static std::string_view PatternRows();
};
