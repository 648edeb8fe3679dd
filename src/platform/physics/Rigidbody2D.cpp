/*
 * Keeps a body's settings in m_def and mirrors them into a Box2D body while one exists. Setters
 * store the value first, so it holds without a body, and then pass it on to Box2D. Velocity,
 * position and rotation are read from the live body when there is one, otherwise from m_def or the
 * transform. Angles are degrees in this interface and radians in Box2D. Placement, mass and
 * joining or leaving the simulation are left to Physics.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

#include <box2d/box2d.h>

namespace eng {
namespace {
b2BodyType ToB2(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}
} // namespace

// The match is exact and case-sensitive: "static" gives nullopt.
std::optional<BodyType> ParseBodyType(std::string_view name) {
    if (name == "Static") return BodyType::Static;
    if (name == "Kinematic") return BodyType::Kinematic;
    if (name == "Dynamic") return BodyType::Dynamic;
    return std::nullopt;
}

Rigidbody2D::~Rigidbody2D() {
    if (m_physics) m_physics->RemoveBody(this);
}

// Without a game object, or in a world that has no physics yet, nothing happens here;
// Physics::Install picks up bodies that are already active.
void Rigidbody2D::OnEnable() {
    if (Physics* p = gameObject() ? Physics::Of(gameObject()->world()) : nullptr) p->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (!m_physics) return;
    // Keep the motion for when it comes back.
    m_def.velocity = velocity();
    m_def.angularVelocity = angularVelocity();
    // Comes after both reads, because the getters see the live motion only through m_body.
    m_physics->RemoveBody(this);
}

void Rigidbody2D::Configure(const Rigidbody2DDef& def) {
    m_def = def;
    if (!m_body) return;
    // The type goes first: Box2D ignores velocities set on a static body, so a static body turned
    // dynamic would otherwise lose the new ones.
    m_body->SetType(ToB2(def.bodyType));
    m_body->SetEnabled(def.simulated);
    m_body->SetGravityScale(def.gravityScale);
    m_body->SetLinearVelocity({def.velocity.x, def.velocity.y});
    m_body->SetAngularVelocity(def.angularVelocity * kDegToRad);
    m_body->SetBullet(def.isBullet);
    m_body->SetFixedRotation(def.fixedRotation);
    m_body->SetLinearDamping(def.linearDrag);
    m_body->SetAngularDamping(def.angularDrag);
    m_physics->PlaceBody(this);
    // Box2D recomputes mass from the fixtures when the type or fixed rotation changes, so the mass
    // settings are applied after both.
    m_physics->RefreshMass(this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    if (m_def.bodyType == type) return;
    m_def.bodyType = type;
    if (!m_body) return;
    m_body->SetType(ToB2(type));
    m_physics->PlaceBody(this);
    m_physics->RefreshMass(this);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (m_def.simulated == on) return;
    m_def.simulated = on;
    if (!m_body) return;
    // Placed before enabling, since Box2D enters the fixtures into collision detection at the
    // body's current pose; the old pose could start contacts in the wrong place.
    if (on) m_physics->PlaceBody(this);
    m_body->SetEnabled(on);
}

void Rigidbody2D::SetGravityScale(float scale) {
    m_def.gravityScale = scale;
    if (m_body) m_body->SetGravityScale(scale);
}

Vec2 Rigidbody2D::velocity() const {
    if (!m_body) return m_def.velocity;
    b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    m_def.velocity = v;
    if (m_body) m_body->SetLinearVelocity({v.x, v.y});
    // While a move is pending, the velocity to resume is replaced too. If 2 was held and 5 is set
    // now, the body goes on at 5. The test is for presence, so a held zero counts.
    if (m_resumeVel) m_resumeVel = v;
}

float Rigidbody2D::angularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() / kDegToRad : m_def.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    m_def.angularVelocity = degreesPerSecond;
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * kDegToRad);
    // Held in radians/s, unlike m_def.angularVelocity.
    if (m_resumeAngVel) m_resumeAngVel = degreesPerSecond * kDegToRad;
}

void Rigidbody2D::SetBullet(bool on) {
    m_def.isBullet = on;
    if (m_body) m_body->SetBullet(on);
}

void Rigidbody2D::SetFixedRotation(bool on) {
    m_def.fixedRotation = on;
    if (!m_body) return;
    m_body->SetFixedRotation(on);
    m_physics->RefreshMass(this);
}

float Rigidbody2D::mass() const {
    // Box2D reports zero mass for static and kinematic bodies, so those return the configured
    // value.
    if (m_body && m_body->GetType() == b2_dynamicBody) return m_body->GetMass();
    return m_def.mass;
}

void Rigidbody2D::SetMass(float kg) {
    m_def.mass = kg;
    if (m_body) m_physics->RefreshMass(this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    m_def.useAutoMass = on;
    if (m_body) m_physics->RefreshMass(this);
}

void Rigidbody2D::AddForce(Vec2 force) {
    // The true wakes a sleeping body, which would otherwise ignore the force. Without a dynamic
    // body the call is dropped, not stored.
    if (m_body && m_body->GetType() == b2_dynamicBody) m_body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    // The velocity changes by impulse / mass: 3 N·s on 1.5 kg adds 2 units/s.
    if (m_body && m_body->GetType() == b2_dynamicBody) m_body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

// Only records the target for the next step; a second call before then replaces it, and the
// rotation target is separate.
void Rigidbody2D::MovePosition(Vec2 worldPosition) { m_movePos = worldPosition; }
void Rigidbody2D::MoveRotation(float degrees) { m_moveRot = degrees; }

Vec2 Rigidbody2D::position() const {
    if (m_body) return {m_body->GetPosition().x, m_body->GetPosition().y};
    return gameObject() ? gameObject()->transform.position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap its angle to one turn: 7.854 rad reads as about 450, not 90.
    if (m_body) return m_body->GetAngle() / kDegToRad;
    return gameObject() ? gameObject()->transform.rotation() : 0.f;
}

} // namespace eng
