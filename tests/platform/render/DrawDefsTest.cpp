#include "platform/render/DrawDefs.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RectCorners, OrderAndTurn) {
    struct Case {
        float degrees;
        std::array<Vec2, 4> expected; // top-left, top-right, bottom-right, bottom-left of the image
    };
    const Case cases[] = {
        {0, {{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}}},
        {90, {{{1, -2}, {1, 2}, {-1, 2}, {-1, -2}}}}, // clockwise on screen: the top edge faces right
        {180, {{{2, 1}, {-2, 1}, {-2, -1}, {2, -1}}}},
        {-90, {{{-1, 2}, {-1, -2}, {1, -2}, {1, 2}}}},
    };
    for (const Case& c : cases) {
        const auto corners = RectCorners({10, 20}, {4, 2}, c.degrees);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, 10 + c.expected[i].x, 1e-4f) << c.degrees << " corner " << i;
            EXPECT_NEAR(corners[i].y, 20 + c.expected[i].y, 1e-4f) << c.degrees << " corner " << i;
        }
    }
}

} // namespace
} // namespace eng
