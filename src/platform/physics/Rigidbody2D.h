#pragma once
// A 2D rigid body on a scene object. Colliders on the object and on its
// descendants (down to the next Rigidbody2D) are its parts.
//
// Static and kinematic bodies follow their object's transform: a kinematic
// body is given the velocity that reaches the transform within the step, so
// objects moved by tweens push and report contacts correctly. Dynamic bodies
// are simulated and written back to their transform; a transform moved from
// outside (by code or a moving parent) teleports the body, keeping its velocity.
#include "platform/Math.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string_view>

class b2Body;

namespace eng {

class Physics;

enum class BodyType { Static, Kinematic, Dynamic };
/// "Static", "Kinematic", "Dynamic"; nothing for another text.
std::optional<BodyType> ParseBodyType(std::string_view name);

struct Rigidbody2DDef {
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true;        ///< false: no contacts, no motion
    float gravityScale = 1;       ///< multiplies the world gravity (-9.81 world units/s^2)
    Vec2 velocity{};              ///< world units/s
    float angularVelocity = 0;    ///< degrees/s, counter-clockwise
    bool isBullet = false;        ///< continuous collision against other moving bodies too
    bool fixedRotation = false;   ///< contacts never turn it
    bool useAutoMass = false;     ///< mass from collider areas times densities instead of `mass`
    float mass = 1;               ///< kg (when not automatic)
    float linearDrag = 0;         ///< linear damping, 1/s
    float angularDrag = 0.05f;    ///< angular damping, 1/s
};

class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(const Rigidbody2DDef& def) : m_def(def) {}
    ~Rigidbody2D() override;

    const Rigidbody2DDef& Def() const { return m_def; }
    /// Replaces every setting at once (scene data); a live body is updated.
    void Configure(const Rigidbody2DDef& def);

    BodyType bodyType() const { return m_def.bodyType; }
    /// The body jumps to its transform's pose; a static body loses its velocity.
    void SetBodyType(BodyType type);
    bool simulated() const { return m_def.simulated; }
    /// Off: the body and its colliders leave the simulation (contacts end) but keep their state.
    void SetSimulated(bool on);
    float gravityScale() const { return m_def.gravityScale; }
    void SetGravityScale(float scale);

    /// World units/s.
    Vec2 velocity() const;
    /// Ignored by static bodies; overridden at the next step for kinematic ones,
    /// which move by their transform.
    void SetVelocity(Vec2 v);
    /// Degrees/s, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    bool isBullet() const { return m_def.isBullet; }
    void SetBullet(bool on);
    bool fixedRotation() const { return m_def.fixedRotation; }
    void SetFixedRotation(bool on);
    /// kg; the automatic mass when useAutoMass.
    float mass() const;
    void SetMass(float kg);
    void SetUseAutoMass(bool on);

    /// Newtons at the centre of mass, acting over the next physics step.
    void AddForce(Vec2 force);
    /// N·s at the centre of mass; changes the velocity at once.
    void AddImpulse(Vec2 impulse);
    /// Reaches this world position at the end of the next step by velocity
    /// (contacts on the way are real), then the body goes on as before.
    void MovePosition(Vec2 worldPosition);
    /// Same for the z rotation, degrees.
    void MoveRotation(float degrees);

    /// The body's world position (its transform's before it is simulated).
    Vec2 position() const;
    /// The body's z rotation in degrees.
    float rotation() const;
    /// In the simulation now.
    bool IsSimulated() const { return m_body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;

    Rigidbody2DDef m_def;
    Physics* m_physics = nullptr;
    b2Body* m_body = nullptr;
    Vec2 m_syncedPos{};     ///< transform pose after the last write-back
    float m_syncedRot = 0;
    std::optional<Vec2> m_movePos;      ///< MovePosition target for the next step
    std::optional<float> m_moveRot;     ///< MoveRotation target, degrees
    std::optional<Vec2> m_resumeVel;    ///< velocity a dynamic body goes on with after a move
    std::optional<float> m_resumeAngVel;
};

} // namespace eng
