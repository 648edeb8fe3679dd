/*
 * Turns a local-space size into a four-corner outline; resizing stores the value and has the base
 * class refit the live fixture.
 */
#include "platform/physics/BoxCollider2D.h"

namespace eng {

BoxCollider2D::BoxCollider2D(const BoxCollider2DDef& def)
    : Collider2D(def.offset, def.isTrigger, def.material, def.density), m_size(def.size) {}

void BoxCollider2D::SetSize(Vec2 size) {
    m_size = size;
    ShapeChanged();
}

ColliderShape BoxCollider2D::ShapeIn(const Affine& toBody) const {
    return ColliderShape::Box(toBody, offset(), m_size);
}

} // namespace eng
