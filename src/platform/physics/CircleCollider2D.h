#pragma once
// A circle collider: the ball.
#include "platform/physics/Collider2D.h"

namespace eng {

struct CircleCollider2DDef {
    float radius = 0.5f;            ///< local units, scaled by the larger world scale axis
    Vec2 offset{};                  ///< centre, local units
    bool isTrigger = false;         ///< sensor: reports overlaps, never pushes
    PhysicsMaterial2D material{};
    float density = 1;              ///< kg per square world unit (automatic mass only)
};

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : CircleCollider2D(CircleCollider2DDef{}) {}
    explicit CircleCollider2D(const CircleCollider2DDef& def);

    float radius() const { return m_radius; }
    void SetRadius(float radius);

    ColliderShape ShapeIn(const Affine& toBody) const override;

private:
    float m_radius;
};

} // namespace eng
