#pragma once
// The 2D physics of one World, on Box2D. Installed once per world; the world
// then calls Step at its fixed physics rate (zero or more times a frame).
//
// Each step: kinematic bodies get the velocity that brings them to their
// objects' transforms (so a cup swept by a tween pushes and reports contacts),
// static bodies and moved objects are put where their transforms are, Box2D
// steps (8 velocity, 3 position iterations), dynamic bodies are written back
// to their transforms, then the contacts recorded during the step are
// delivered to the PhysicsListener behaviours of both objects.
//
// Box2D finds no contact between two bodies that are both static or
// kinematic; the overlap queries below are for those cases.
#include "platform/Math.h"
#include "platform/physics/ColliderShape.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class World;
class Collider2D;
class Rigidbody2D;

class Physics {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// The world's physics, created on first call; it lives as long as the
    /// world keeps its onPhysicsStep hook. Colliders and bodies already active
    /// join the simulation.
    static Physics& Install(World& world);
    /// The physics installed on that world, or null.
    static Physics* Of(const World* world);

    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// World units/s^2; (0, -9.81) by default.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    /// One fixed step of dt seconds with contact delivery.
    void Step(float dt);
    /// Steps taken since install.
    int64_t StepCount() const { return m_steps; }

    /// Colliders whose outline overlaps the box (world units, rotation in
    /// degrees), circle or another collider (itself and its own body's parts
    /// excluded). Positions are those of the last step.
    std::vector<Collider2D*> OverlapBox(Vec2 center, Vec2 size, float degrees = 0, bool includeTriggers = true) const;
    std::vector<Collider2D*> OverlapCircle(Vec2 center, float radius, bool includeTriggers = true) const;
    std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, bool includeTriggers = true) const;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    struct Impl;

    explicit Physics(World& world);
    void JoinExisting();

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void RebuildCollider(Collider2D* c);
    void RefitCollider(Collider2D* c);
    void ApplyMaterial(Collider2D* c);
    void Attach(Collider2D* c);
    void Detach(Collider2D* c);
    void Refit(Collider2D* c, const ColliderShape& shape);
    void CreateFixture(Collider2D* c);
    void SyncCollider(Collider2D* c);
    Rigidbody2D* CarrierOf(const Collider2D* c) const;

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void PlaceBody(Rigidbody2D* rb);
    void RefreshMass(Rigidbody2D* rb);
    void SyncBody(Rigidbody2D* rb, float dt);
    void WriteBack(Rigidbody2D* rb);

    void Deliver();

    World& m_world;
    std::unique_ptr<Impl> m;
    int64_t m_steps = 0;
    uint64_t m_bodiesVersion = 1; ///< changes whenever a body joins or leaves
};

} // namespace eng
