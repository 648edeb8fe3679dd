#pragma once
// A row of the level design table that cannot be read. The text names the row.
#include <stdexcept>
#include <string>

class LevelTableError : public std::runtime_error {
public:
    explicit LevelTableError(const std::string& what) : std::runtime_error(what) {}
};
