#pragma once
// What a solid contact tells each of its two sides.
#include "platform/Math.h"
#include "platform/physics/Collider2DRef.h"

#include <array>

namespace eng {

struct Collision2D {
    Collider2DRef collider;          ///< this side's own collider
    Collider2DRef other;             ///< the collider that was touched
    std::array<Vec2, 2> points{};    ///< contact points, world units (pointCount of them)
    int pointCount = 0;              ///< 0 for an exit
    Vec2 normal{};                   ///< unit, pointing from the other collider toward this one
    Vec2 relativeVelocity{};         ///< this side's velocity minus the other's at the first point, world units/s

    GameObject* gameObject() const { return other.gameObject(); }
    const std::string& tag() const { return other.tag(); }
};

} // namespace eng
