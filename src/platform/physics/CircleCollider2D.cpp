/*
 * Turns a local-space radius into a circle outline; changing the radius stores it and has the base
 * class refit the fixture in place.
 */
#include "platform/physics/CircleCollider2D.h"

namespace eng {

CircleCollider2D::CircleCollider2D(const CircleCollider2DDef& def)
    : Collider2D(def.offset, def.isTrigger, def.material, def.density), m_radius(def.radius) {}

void CircleCollider2D::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

ColliderShape CircleCollider2D::ShapeIn(const Affine& toBody) const {
    return ColliderShape::Circle(toBody, offset(), m_radius);
}

} // namespace eng
