/*
 * Checks hex colour parsing, with or without a leading hash and alpha, and the way back to text.
 */
#include "platform/Math.h"

#include <gtest/gtest.h>

namespace eng {

TEST(ColorHex, ParsesAndRejects) {
    struct Row { const char* in; bool ok; Color want; };
    const Row rows[] = {
        {"#FF0000", true, {1, 0, 0, 1}},
        {"00ff0080", true, Color::Bytes(0, 255, 0, 128)},
        {"#12345", false, {}},
        {"", false, {}},
        {"#GG0000", false, {}},
    };
    for (const auto& r : rows) {
        auto c = Color::FromHex(r.in);
        ASSERT_EQ(c.has_value(), r.ok) << r.in;
        if (r.ok) {
            EXPECT_EQ(*c, r.want) << r.in;
        }
    }
}

TEST(ColorHex, RoundTrips) {
    // 18, 52 and 86 are 0x12, 0x34 and 0x56; the alpha is written even when full.
    EXPECT_EQ(Color::Bytes(18, 52, 86, 255).ToHex(), "#123456FF");
}

} // namespace eng
