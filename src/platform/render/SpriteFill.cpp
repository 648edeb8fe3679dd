#include "platform/render/SpriteFill.h"

#include <cmath>

namespace eng {
namespace {

// A point of the unit square (s right, t down) mapped onto the quad.
Vertex At(const QuadDef& q, float s, float t) {
    const auto& c = q.corners;
    const Vec2 top = c[0] + (c[1] - c[0]) * s;
    const Vec2 bottom = c[3] + (c[2] - c[3]) * s;
    return {top + (bottom - top) * t, q.tint, {q.uv.x + q.uv.w * s, q.uv.y + q.uv.h * t}};
}

// Unit direction of the origin, in square space (t down).
Vec2 OriginDirection(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Bottom: return {0, 1};
    case FillOrigin::Right: return {1, 0};
    case FillOrigin::Left: return {-1, 0};
    default: return {0, -1};
    }
}

// Where the ray from the centre at `radians` from `start` (clockwise on
// screen when `sign` is 1) leaves the square.
Vec2 Edge(Vec2 start, float radians, float sign) {
    const float c = std::cos(radians), s = std::sin(radians) * sign;
    const Vec2 d{start.x * c - start.y * s, start.x * s + start.y * c};
    const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return {0.5f + d.x * reach, 0.5f + d.y * reach};
}

} // namespace

void SpriteFill::Build(const QuadDef& quad, const FillDef& fill, std::vector<Vertex>& vertices,
                       std::vector<int>& indices) {
    vertices.clear();
    indices.clear();
    const float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.f, 1.f) : 0.f;
    if (amount <= 0) return;

    if (fill.method != FillMethod::Radial360) {
        float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        if (fill.method == FillMethod::Vertical) {
            if (fill.origin == FillOrigin::Top) t1 = amount;
            else t0 = 1 - amount;
        } else {
            if (fill.origin == FillOrigin::Right) s0 = 1 - amount;
            else s1 = amount;
        }
        vertices = {At(quad, s0, t0), At(quad, s1, t0), At(quad, s1, t1), At(quad, s0, t1)};
        indices = {0, 1, 2, 0, 2, 3};
        return;
    }

    // A fan around the centre: the start edge point, every square corner the
    // sweep passes (they sit at 45 + 90k degrees from an edge midpoint), and
    // the end point.
    constexpr float kQuarter = 3.14159265358979323846f / 2;
    const float sweep = amount * 4 * kQuarter;
    const float sign = fill.clockwise ? 1.f : -1.f;
    const Vec2 start = OriginDirection(fill.origin);
    vertices.push_back(At(quad, 0.5f, 0.5f));
    auto add = [&](float radians) {
        const Vec2 p = Edge(start, radians, sign);
        vertices.push_back(At(quad, p.x, p.y));
    };
    add(0);
    for (int k = 0; k < 4; ++k) {
        const float corner = (k + 0.5f) * kQuarter;
        if (corner < sweep) add(corner);
    }
    add(sweep);
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
}

} // namespace eng
