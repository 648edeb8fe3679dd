/*
 * Maps a collider's local circle or box into its body's frame, as the outline a fixture is built
 * from. Sizes below the minimum, or not a number, leave the kind at None, which callers read as
 * nothing to simulate.
 */
#include "platform/physics/ColliderShape.h"

#include <cmath>

namespace eng {
namespace {
// Box2D welds points closer than half its linear slop (0.005); anything
// thinner than this cannot form a polygon.
constexpr float kMinExtent = 0.01f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
} // namespace

ColliderShape ColliderShape::Circle(const Affine& toBody, Vec2 offset, float radius) {
    ColliderShape s;
    // The lengths of the mapped x and y axes are the two scales: radius 0.5 under scales 2 and 3
    // becomes 1.5.
    float sx = std::hypot(toBody.a, toBody.b);
    float sy = std::hypot(toBody.c, toBody.d);
    float r = std::fabs(radius) * std::max(sx, sy);
    if (!(r >= kMinExtent / 2)) return s;
    s.kind = Kind::Circle;
    s.center = toBody.Apply(offset);
    s.radius = r;
    return s;
}

ColliderShape ColliderShape::Box(const Affine& toBody, Vec2 offset, Vec2 size) {
    ColliderShape s;
    // Half extents are mapped as vectors, so translation does not affect them. Size (2, 1)
    // unrotated gives (1, 0) and (0, 0.5), hence corners from (-1, -0.5) round to (-1, 0.5).
    Vec2 hx = toBody.ApplyVector({std::fabs(size.x) / 2, 0});
    Vec2 hy = toBody.ApplyVector({0, std::fabs(size.y) / 2});
    if (!(hx.Length() * 2 >= kMinExtent) || !(hy.Length() * 2 >= kMinExtent)) return s;
    Vec2 c = toBody.Apply(offset);
    // A mirrored transform flips the winding; keep the corners counter-clockwise.
    if (Cross(hx, hy) < 0) hx = hx * -1.f;
    s.kind = Kind::Polygon;
    s.center = c;
    s.corners = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
    return s;
}

bool ColliderShape::Near(const ColliderShape& o, float tol) const {
    if (kind != o.kind) return false;
    auto close = [tol](Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol; };
    switch (kind) {
    case Kind::None: return true;
    case Kind::Circle: return close(center, o.center) && std::fabs(radius - o.radius) <= tol;
    case Kind::Polygon:
        // Corners are compared by index, so the same rectangle starting at another corner counts
        // as different.
        for (size_t i = 0; i < corners.size(); ++i)
            if (!close(corners[i], o.corners[i])) return false;
        return true;
    }
    return false;
}

} // namespace eng
