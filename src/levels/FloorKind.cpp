/*
 * Looks up floor kind names by code, with one table per mode.
 */
#include "levels/FloorKind.h"

#include <array>

namespace {

constexpr std::array<std::string_view, FloorKind::Count> kLevelNames{
    "First", "End", "Basic", "Champagne", "FastWheel", "DoubleMoving", "DoubleFloor", "Tilt", "Curtain"};
// Order must match FloorKind::Endless: code 3 is DoubleFloor here, Champagne above.
constexpr std::array<std::string_view, FloorKind::Count> kEndlessNames{
    "First", "End", "Basic", "DoubleFloor", "FastWheel", "Tilt", "Champagne", "DoubleMoving", "Curtain"};

} // namespace

std::string_view FloorKind::LevelName(int code) {
    // The range is tested first because the array's operator[] checks no bounds.
    return code >= 0 && code < Count ? kLevelNames[code] : std::string_view{};
}

std::string_view FloorKind::EndlessName(int code) {
    return code >= 0 && code < Count ? kEndlessNames[code] : std::string_view{};
}
