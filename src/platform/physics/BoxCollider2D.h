#pragma once
// A box collider: floors, walls, cup parts, bars.
#include "platform/physics/Collider2D.h"

namespace eng {

struct BoxCollider2DDef {
    Vec2 size{1, 1};                ///< full width and height, local units
    Vec2 offset{};                  ///< centre, local units
    bool isTrigger = false;         ///< sensor: reports overlaps, never pushes
    PhysicsMaterial2D material{};
    float density = 1;              ///< kg per square world unit (automatic mass only)
};

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : BoxCollider2D(BoxCollider2DDef{}) {}
    explicit BoxCollider2D(const BoxCollider2DDef& def);

    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size);

    ColliderShape ShapeIn(const Affine& toBody) const override;

private:
    Vec2 m_size;
};

} // namespace eng
