/*
 * Turns an anchor name into its enum value by its index in a table, which must keep TextAnchor's
 * order: "MiddleCenter" is index 4.
 */
#include "platform/ui/Text.h"

#include <array>

namespace eng {

std::optional<TextAnchor> TextAnchorFromName(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

} // namespace eng
