#pragma once
// Surface of a collider: how it slides and how it bounces.

namespace eng {

struct PhysicsMaterial2D {
    float friction = 0.4f; ///< Coulomb friction, 0 = ice; mixed with the other side as sqrt(a * b)
    float bounciness = 0;  ///< restitution 0..1; the larger of the two sides wins
};

} // namespace eng
