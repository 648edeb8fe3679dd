#pragma once
// Base of the 2D colliders. A collider is part of the body of the nearest
// enabled Rigidbody2D on its object or an ancestor (so a cup's bottom and rims
// move with the cup); without one it is a static body of its own that follows
// its object. Enabling and disabling it (or its object) adds it to and takes
// it out of the simulation; size follows the object's world scale.
#include "platform/Math.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/Component.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace eng {

class Physics;
class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return m_isTrigger; }
    /// Solid or sensor; the collider is rebuilt, so touching contacts end now
    /// and the next contact is reported as the new kind.
    void SetTrigger(bool trigger);

    Vec2 offset() const { return m_offset; }
    /// Centre relative to the object, local units (scaled with the object).
    void SetOffset(Vec2 offset);

    const PhysicsMaterial2D& material() const { return m_material; }
    void SetMaterial(const PhysicsMaterial2D& material);

    float density() const { return m_density; }
    /// kg per square world unit; counts only for a body using automatic mass.
    void SetDensity(float density);

    /// The body this collider is part of, or null (static, or not simulated).
    Rigidbody2D* attachedRigidbody() const;
    /// Part of the simulation now (enabled, active, big enough, physics installed).
    bool IsSimulated() const { return m_fixture != nullptr; }

    /// The outline in a body's frame; toBody maps this object's local space to it.
    virtual ColliderShape ShapeIn(const Affine& toBody) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D(Vec2 offset, bool isTrigger, PhysicsMaterial2D material, float density);
    /// A size field changed: refit the fixture now.
    void ShapeChanged();

private:
    friend class Physics;

    Vec2 m_offset;
    bool m_isTrigger;
    PhysicsMaterial2D m_material;
    float m_density;

    Physics* m_physics = nullptr;
    b2Fixture* m_fixture = nullptr;
    b2Body* m_ownBody = nullptr;      ///< static body when no Rigidbody2D carries it
    Rigidbody2D* m_carrier = nullptr; ///< the carrying body; cleared before that body goes
    bool m_hasOwner = false;          ///< attached to something (own body or a Rigidbody2D)
    ColliderShape m_shape;            ///< outline the fixture was built with
    Vec2 m_ownPos{};                  ///< own static body's last pose
    float m_ownRot = 0;
    // The carrier found by the last search, valid while neither the world's
    // hierarchy nor the physics' set of bodies has changed since.
    mutable Rigidbody2D* m_foundCarrier = nullptr;
    mutable uint64_t m_foundInHierarchy = 0;
    mutable uint64_t m_foundAmongBodies = 0;
    // World stamps of this object and of its body's frame at the last sync: while
    // both read the same, its shape and pose in the simulation are still right.
    uint64_t m_syncedStamp = 0;
    uint64_t m_syncedFrameStamp = 0;
};

} // namespace eng
