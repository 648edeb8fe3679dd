#include "platform/render/DrawDefs.h"

namespace eng {

std::array<Vec2, 4> RectCorners(Vec2 center, Vec2 size, float degrees) {
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // With y down, this rotation turns clockwise on screen.
    auto at = [&](float x, float y) { return Vec2{center.x + x * c - y * s, center.y + x * s + y * c}; };
    return {at(-hx, -hy), at(hx, -hy), at(hx, hy), at(-hx, hy)};
}

} // namespace eng
