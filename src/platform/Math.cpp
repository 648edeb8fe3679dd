/*
 * Converts colours to and from hex text at 8 bits a channel, so text that was parsed prints back
 * with the same digits.
 */
#include "platform/Math.h"

#include <cstdio>

namespace eng {

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int n = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i * 2 + k];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            n = n * 16 + d;
        }
        v[i] = n;
    }
    return Color::Bytes(v[0], v[1], v[2], v[3]);
}

std::string Color::ToHex() const {
    // Clamped first, so each channel fits two digits; 0.5 gives 127.5, rounded to 128, printed as
    // 80.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace eng
