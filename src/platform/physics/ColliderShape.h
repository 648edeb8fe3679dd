#pragma once
// A collider's outline in the frame of the body it is attached to, in world
// units. Computed from transforms only, so it carries no physics types.
#include "platform/Math.h"
#include "platform/scene/Transform.h"

#include <array>

namespace eng {

struct ColliderShape {
    enum class Kind { None, Circle, Polygon };
    Kind kind = Kind::None;       ///< None: too small to simulate
    Vec2 center{};                ///< circle centre, body frame
    float radius = 0;             ///< circle radius, world units
    std::array<Vec2, 4> corners{}; ///< box corners, counter-clockwise, body frame

    /// Circle of `radius` at `offset` in an object's local space mapped by toBody;
    /// the radius scales by the larger axis scale.
    static ColliderShape Circle(const Affine& toBody, Vec2 offset, float radius);
    /// Box of `size` centred at `offset` in local space mapped by toBody.
    static ColliderShape Box(const Affine& toBody, Vec2 offset, Vec2 size);

    /// Same outline within tol world units.
    bool Near(const ColliderShape& o, float tol = 1e-4f) const;
};

} // namespace eng
