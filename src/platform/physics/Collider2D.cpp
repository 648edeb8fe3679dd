/*
 * Keeps a collider's settings and forwards changes to the physics it has joined. While `m_physics`
 * is null the setters just store their value, which is read when the fixture is built. Enabling
 * joins the simulation; disabling or destruction leaves it, so no pointer to this object stays
 * behind.
 */
#include "platform/physics/Collider2D.h"

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/GameObject.h"

namespace eng {

Collider2D::Collider2D(Vec2 offset, bool isTrigger, PhysicsMaterial2D material, float density)
    : m_offset(offset), m_isTrigger(isTrigger), m_material(material), m_density(density) {}

Collider2D::~Collider2D() {
    if (m_physics) m_physics->RemoveCollider(this);
}

void Collider2D::OnEnable() {
    if (Physics* p = gameObject() ? Physics::Of(gameObject()->world()) : nullptr) p->AddCollider(this);
}

void Collider2D::OnDisable() {
    if (m_physics) m_physics->RemoveCollider(this);
}

void Collider2D::SetTrigger(bool trigger) {
    // Setting the same value must not rebuild, since a rebuild ends the touching contacts.
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    if (m_physics) m_physics->RebuildCollider(this);
}

void Collider2D::SetOffset(Vec2 offset) {
    m_offset = offset;
    ShapeChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    m_material = material;
    if (m_physics) m_physics->ApplyMaterial(this);
}

void Collider2D::SetDensity(float density) {
    m_density = density;
    if (m_physics) m_physics->ApplyMaterial(this);
}

void Collider2D::ShapeChanged() {
    if (m_physics) m_physics->RefitCollider(this);
}

// A collider too small for a fixture still has a carrier, but reports none here.
Rigidbody2D* Collider2D::attachedRigidbody() const { return m_fixture ? m_carrier : nullptr; }

} // namespace eng
