/*
 * Keeps a Box2D world in step with the scene's objects. Rigidbodies and colliders join and leave
 * through the add and remove calls, and each collider becomes a fixture on its nearest body or on
 * a static body of its own. A step pushes object poses into Box2D, advances it, writes the results
 * back and then delivers the recorded contacts. Version counters and transform stamps let
 * unchanged colliders skip the work. The lists hold plain pointers, so a component has to be
 * removed before it dies.
 */
#include "platform/physics/Physics.h"

#include "platform/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/ContactRecorder.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/World.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

// Notes on the step.
// - Bodies are written back to their transforms before the contacts are
//   delivered: a callback reads the pose the contact happened at, and what
//   it writes (a ball put to rest in a cup) is taken as an outside move at
//   the next step instead of being overwritten.
// - Sleeping is off: a resting body next to a static collider that a scroll
//   moves must still see the new contact.
// - A collider whose size or place on its body changes is refitted in place,
//   so its contacts go on; only a trigger switch rebuilds it (the contact
//   ends and begins again as the new kind).

namespace eng {
namespace {
constexpr float kRadToDeg = 1.f / kDegToRad;
// World units for positions and radians for angles; smaller differences are taken as rounding, not
// as movement.
constexpr float kPoseTolerance = 1e-5f;

b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

// One entry per world, written by the constructor and erased by the destructor, so Of can find the
// physics from the world alone.
std::unordered_map<const World*, Physics*>& Installed() {
    static std::unordered_map<const World*, Physics*> s_installed;
    return s_installed;
}

struct Pose {
    Vec2 pos;
    float degrees;
};
// Scale is left out because a Box2D body has none; it goes into the collider outlines instead.
Pose PoseOf(const GameObject* o) { return {o->transform.position().xy(), o->transform.rotation()}; }

// An object counts as being under itself, so colliders on the body's own object pass.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

bool Moved(const b2Body* b, const Pose& p) {
    return std::fabs(b->GetPosition().x - p.pos.x) > kPoseTolerance ||
           std::fabs(b->GetPosition().y - p.pos.y) > kPoseTolerance ||
           std::fabs(b->GetAngle() - p.degrees * kDegToRad) > kPoseTolerance;
}

class Collector final : public b2QueryCallback {
public:
    // Returning true keeps the query going; false would stop at the first hit.
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;
};
} // namespace

struct Physics::Impl {
    b2World world{b2Vec2(0, -9.81f)};
    ContactRecorder recorder;
    ContactDispatcher dispatcher;
    std::vector<Rigidbody2D*> bodies;   ///< live bodies, in the order they joined
    std::vector<Collider2D*> colliders; ///< live colliders, in the order they joined

    // Finds candidates by bounding box, then tests the exact shapes, since broad-phase boxes are
    // padded and a rotated shape does not fill its own. `skip` leaves out a whole body, so a
    // collider's query finds neither itself nor the other parts of its body.
    std::vector<Collider2D*> Overlap(const b2Shape& shape, const b2Transform& xf, const b2Body* skip,
                                     bool includeTriggers) const {
        b2AABB box;
        shape.ComputeAABB(&box, xf, 0);
        Collector q;
        world.QueryAABB(&q, box);
        std::vector<Collider2D*> out;
        for (b2Fixture* f : q.found) {
            if (f->GetBody() == skip || (!includeTriggers && f->IsSensor())) continue;
            auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            if (!c) continue;
            if (b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) out.push_back(c);
        }
        return out;
    }
};

Physics& Physics::Install(World& world) {
    // A second install on the same world returns the first physics, leaving its bodies and hook as
    // they are.
    if (Physics* p = Of(&world)) return *p;
    // The hook is a std::function, whose target must be copyable, so the ownership is shared
    // instead of unique.
    std::shared_ptr<Physics> p(new Physics(world));
    // The hook owns the physics: it goes when the world (or a replacement hook) drops it,
    // after the world's objects have left it.
    world.onPhysicsStep = [p](float dt) { p->Step(dt); };
    p->JoinExisting();
    return *p;
}

Physics* Physics::Of(const World* world) {
    auto it = Installed().find(world);
    return it == Installed().end() ? nullptr : it->second;
}

Physics::Physics(World& world) : m_world(world), m(std::make_unique<Impl>()) {
    m->world.SetContactListener(&m->recorder);
    m->world.SetAllowSleeping(false);
    Installed()[&world] = this;
}

Physics::~Physics() {
    auto it = Installed().find(&m_world);
    // Erases the entry just when it is still this instance.
    if (it != Installed().end() && it->second == this) Installed().erase(it);
    // The recorder is destroyed before the Box2D world, as members go in reverse order, so the
    // world must let go of it first.
    m->world.SetContactListener(nullptr);
    // Components can outlive the physics. With these pointers cleared, their destructors and
    // setters do nothing instead of reaching into freed memory; the Box2D objects themselves go
    // with their world.
    for (Collider2D* c : m->colliders) {
        c->m_physics = nullptr;
        c->m_fixture = nullptr;
        c->m_ownBody = nullptr;
        c->m_carrier = nullptr;
        c->m_hasOwner = false;
    }
    for (Rigidbody2D* rb : m->bodies) {
        rb->m_physics = nullptr;
        rb->m_body = nullptr;
    }
}

// Picks up components that were enabled before the physics existed; disabled ones join later
// through their own OnEnable.
void Physics::JoinExisting() {
    std::vector<Rigidbody2D*> rbs;
    std::vector<Collider2D*> cols;
    for (GameObject* root : m_world.Roots())
        root->Visit([&](GameObject* o) {
            for (auto& c : o->Components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) rbs.push_back(rb);
                if (auto* col = dynamic_cast<Collider2D*>(c.get())) cols.push_back(col);
            }
        });
    // Bodies go first: a collider finds its carrier only once that body exists, and would
    // otherwise be built as static and then moved over.
    for (Rigidbody2D* rb : rbs) AddBody(rb);
    for (Collider2D* c : cols) AddCollider(c);
}

Vec2 Physics::gravity() const { return V(m->world.GetGravity()); }
void Physics::SetGravity(Vec2 g) { m->world.SetGravity(B(g)); }

// ---- colliders ------------------------------------------------------------

Rigidbody2D* Physics::CarrierOf(const Collider2D* c) const {
    // The search (every ancestor, every component, a cast each) only changes
    // its answer when something is re-parented or a body joins or leaves.
    const uint64_t hierarchy = m_world.HierarchyVersion();
    if (c->m_foundInHierarchy == hierarchy && c->m_foundAmongBodies == m_bodiesVersion) return c->m_foundCarrier;
    Rigidbody2D* found = nullptr;
    // The walk starts at the collider's own object and stops at the first body found, so the
    // nearest one wins. A Rigidbody2D that has not joined this physics is passed over.
    for (GameObject* o = c->gameObject(); o && !found; o = o->Parent())
        for (auto& comp : o->Components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->m_body && rb->m_physics == this) {
                found = rb;
                break;
            }
    c->m_foundCarrier = found;
    c->m_foundInHierarchy = hierarchy;
    c->m_foundAmongBodies = m_bodiesVersion;
    return found;
}

void Physics::AddCollider(Collider2D* c) {
    // Makes a repeated enable harmless: one list entry and one fixture per collider.
    if (c->m_physics == this) return;
    c->m_physics = this;
    m->colliders.push_back(c);
    Attach(c);
}

void Physics::RemoveCollider(Collider2D* c) {
    if (c->m_physics != this) return;
    // Detaching needs the collider's fixture and body pointers, so it comes before the link to the
    // physics is cut.
    Detach(c);
    auto& list = m->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    c->m_physics = nullptr;
}

void Physics::Attach(Collider2D* c) {
    Rigidbody2D* rb = CarrierOf(c);
    GameObject* frameObject = rb ? rb->gameObject() : c->gameObject();
    Pose frame = PoseOf(frameObject);
    // Undoes the frame's position and rotation but not scale, so the outline is in world units.
    // With a body at (10, 0) and an unrotated part at (12, 0) scaled by 2, local point (0.5, 0) is
    // (13, 0) in the world and (3, 0) in the body's frame.
    Affine toBody = Affine::TRS(frame.pos, frame.degrees, {1, 1}).Inverse() * c->gameObject()->transform.WorldMatrix();
    c->m_carrier = rb;
    c->m_hasOwner = true;
    // Zero means not synced, so the next sync measures shape and pose without trusting the stamps.
    c->m_syncedStamp = 0;
    c->m_shape = c->ShapeIn(toBody);
    if (!rb) {
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position = B(frame.pos);
        bd.angle = frame.degrees * kDegToRad;
        c->m_ownBody = m->world.CreateBody(&bd);
    }
    // Carrier, own body and outline must be set by now, as CreateFixture reads them to pick the
    // body and the shape.
    CreateFixture(c);
    if (rb) RefreshMass(rb);
}

void Physics::CreateFixture(Collider2D* c) {
    b2Body* body = c->m_carrier ? c->m_carrier->m_body : c->m_ownBody;
    const ColliderShape& s = c->m_shape;
    // An outline that is too small gets no fixture, yet the collider keeps its owner. Later syncs
    // go on measuring it, and Refit creates the fixture once it has grown enough.
    if (!body || s.kind == ColliderShape::Kind::None) return;
    b2CircleShape circle;
    b2PolygonShape polygon;
    // Box2D copies the definition and the shape while creating the fixture, so these locals may go
    // out of scope afterwards.
    b2FixtureDef fd;
    if (s.kind == ColliderShape::Kind::Circle) {
        circle.m_p = B(s.center);
        circle.m_radius = s.radius;
        fd.shape = &circle;
    } else {
        b2Vec2 pts[4];
        for (int i = 0; i < 4; ++i) pts[i] = B(s.corners[i]);
        polygon.Set(pts, 4);
        fd.shape = &polygon;
    }
    fd.isSensor = c->m_isTrigger;
    fd.friction = c->m_material.friction;
    fd.restitution = c->m_material.bounciness;
    fd.density = c->m_density;
    // The way back from fixture to collider, used by the contact recorder and the overlap queries.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->m_fixture = body->CreateFixture(&fd);
}

void Physics::Detach(Collider2D* c) {
    Rigidbody2D* rb = c->m_carrier;
    if (c->m_fixture) {
        // Ends its touching contacts; the recorder takes them while the collider still knows its body.
        c->m_fixture->GetBody()->DestroyFixture(c->m_fixture);
        c->m_fixture = nullptr;
    }
    if (c->m_ownBody) {
        m->world.DestroyBody(c->m_ownBody);
        c->m_ownBody = nullptr;
    }
    c->m_carrier = nullptr;
    c->m_hasOwner = false;
    // The remaining parts now make up the body's mass. The body is still there when RemoveBody
    // detaches its parts, so the call is valid then too.
    if (rb && rb->m_body) RefreshMass(rb);
}

void Physics::RebuildCollider(Collider2D* c) {
    // A collider that lost its body is between owners until the next step; attaching it then reads
    // the new trigger flag anyway.
    if (!c->m_hasOwner) return;
    Detach(c);
    Attach(c);
}

void Physics::RefitCollider(Collider2D* c) {
    if (!c->m_hasOwner) return;
    c->m_syncedStamp = 0; // its size changed, not its pose
    SyncCollider(c);
}

// Changes the Box2D shape in place when the kind is the same, which keeps the fixture and its
// contacts. A change of kind, such as shrinking to None or growing back from it, needs the fixture
// destroyed or created.
void Physics::Refit(Collider2D* c, const ColliderShape& shape) {
    b2Body* body = c->m_carrier ? c->m_carrier->m_body : c->m_ownBody;
    if (c->m_fixture && shape.kind == c->m_shape.kind) {
        b2Shape* s = c->m_fixture->GetShape();
        if (shape.kind == ColliderShape::Kind::Circle) {
            auto* circle = static_cast<b2CircleShape*>(s);
            circle->m_p = B(shape.center);
            circle->m_radius = shape.radius;
        } else {
            b2Vec2 pts[4];
            for (int i = 0; i < 4; ++i) pts[i] = B(shape.corners[i]);
            static_cast<b2PolygonShape*>(s)->Set(pts, 4);
        }
        // Same pose again: refreshes the broad-phase boxes of the body's fixtures.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        c->m_shape = shape;
    } else {
        if (c->m_fixture) {
            body->DestroyFixture(c->m_fixture);
            c->m_fixture = nullptr;
        }
        c->m_shape = shape;
        CreateFixture(c);
    }
    // Area and centre have changed, so the mass data of the carrying body must follow.
    if (c->m_carrier) RefreshMass(c->m_carrier);
}

void Physics::ApplyMaterial(Collider2D* c) {
    b2Fixture* f = c->m_fixture;
    // Nothing is lost without a fixture: the values stay in the collider and CreateFixture reads
    // them.
    if (!f) return;
    f->SetFriction(c->m_material.friction);
    f->SetRestitution(c->m_material.bounciness);
    f->SetDensity(c->m_density);
    // A contact stores the mixed friction and restitution when it is created, so those already
    // touching would keep the old values without a reset.
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
        if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    // Setting a fixture's density does not update the mass of its body; this does.
    if (c->m_carrier) RefreshMass(c->m_carrier);
}

// Brings one collider up to date in three stages: the right body, then the outline in that body's
// frame, then the pose of its own static body if it has one.
void Physics::SyncCollider(Collider2D* c) {
    Rigidbody2D* rb = CarrierOf(c);
    if (!c->m_hasOwner || rb != c->m_carrier) {
        // Re-parented, or its body came or went: move to the right body.
        Detach(c);
        Attach(c);
        return;
    }
    // Nothing moved above this collider or its body's frame since the last
    // sync: shape and pose are still right (most floors, walls and bars).
    const GameObject* frameObject = rb ? rb->gameObject() : c->gameObject();
    const uint64_t stamp = c->gameObject()->transform.WorldStamp();
    const uint64_t frameStamp = frameObject->transform.WorldStamp();
    // Both stamps are needed, since the outline depends on the collider's object relative to the
    // frame object and either may move alone.
    if (c->m_syncedStamp != 0 && stamp == c->m_syncedStamp && frameStamp == c->m_syncedFrameStamp) return;
    Pose frame = PoseOf(frameObject);
    Affine toBody = Affine::TRS(frame.pos, frame.degrees, {1, 1}).Inverse() * c->gameObject()->transform.WorldMatrix();
    ColliderShape shape = c->ShapeIn(toBody);
    // `m_shape` changes only together with the fixture, so slow drift adds up against the built
    // outline and is applied once it passes the tolerance. A part moving rigidly with its body
    // stays near and costs no refit.
    if (!shape.Near(c->m_shape)) Refit(c, shape);
    if (c->m_ownBody && Moved(c->m_ownBody, frame)) c->m_ownBody->SetTransform(B(frame.pos), frame.degrees * kDegToRad);
    c->m_syncedStamp = stamp;
    c->m_syncedFrameStamp = frameStamp;
}

// ---- bodies ---------------------------------------------------------------

void Physics::AddBody(Rigidbody2D* rb) {
    if (rb->m_physics == this) return;
    rb->m_physics = this;
    m->bodies.push_back(rb);
    const Rigidbody2DDef& d = rb->m_def;
    Pose p = PoseOf(rb->gameObject());
    b2BodyDef bd;
    bd.type = ToB2(d.bodyType);
    bd.position = B(p.pos);
    bd.angle = p.degrees * kDegToRad;
    bd.linearVelocity = B(d.velocity);
    bd.angularVelocity = d.angularVelocity * kDegToRad;
    bd.linearDamping = d.linearDrag;
    bd.angularDamping = d.angularDrag;
    bd.fixedRotation = d.fixedRotation;
    bd.bullet = d.isBullet;
    bd.enabled = d.simulated;
    bd.gravityScale = d.gravityScale;
    bd.allowSleep = false;
    rb->m_body = m->world.CreateBody(&bd);
    // Must come before the takeover loop below, or CarrierOf would answer from searches made
    // before this body existed.
    ++m_bodiesVersion;
    // Records the starting pose, so that the first step does not take it for an outside move.
    rb->m_syncedPos = p.pos;
    rb->m_syncedRot = p.degrees;
    // Colliders below that were static (or on an ancestor's body) become its
    // parts. Only colliders under the body's object can: the ancestor test is
    // a pointer walk, the carrier search a cast per component.
    const GameObject* owner = rb->gameObject();
    for (Collider2D* c : m->colliders)
        if (c->m_carrier != rb && IsUnder(c->gameObject(), owner) && CarrierOf(c) == rb) {
            // The carrier check leaves alone colliders that have a nearer body of their own.
            // Detaching and attaching do not touch the collider list, so the loop stays valid.
            Detach(c);
            Attach(c);
        }
    RefreshMass(rb);
}

void Physics::RemoveBody(Rigidbody2D* rb) {
    if (rb->m_physics != this) return;
    // Its parts leave with it and find their next body at the next step.
    for (Collider2D* c : m->colliders)
        if (c->m_carrier == rb) Detach(c);
    // The parts were detached first, so none keeps a fixture pointer into the body being
    // destroyed.
    if (rb->m_body) m->world.DestroyBody(rb->m_body);
    rb->m_body = nullptr;
    auto& list = m->bodies;
    list.erase(std::remove(list.begin(), list.end(), rb), list.end());
    rb->m_physics = nullptr;
    // Also makes cached carriers stale, so CarrierOf cannot return a pointer to the body that
    // left.
    ++m_bodiesVersion;
}

// Teleports the body to its object's pose and leaves its velocity as it was.
void Physics::PlaceBody(Rigidbody2D* rb) {
    Pose p = PoseOf(rb->gameObject());
    rb->m_body->SetTransform(B(p.pos), p.degrees * kDegToRad);
    rb->m_syncedPos = p.pos;
    rb->m_syncedRot = p.degrees;
}

void Physics::RefreshMass(Rigidbody2D* rb) {
    b2Body* b = rb->m_body;
    // Static and kinematic bodies are moved without regard to mass, so there is nothing to compute
    // for them.
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    // With automatic mass the values just derived from the fixture densities stand; otherwise they
    // supply the centre and the distribution for the set mass.
    if (rb->m_def.useAutoMass) return;
    b2MassData md;
    b->GetMassData(&md);
    float mass = std::max(rb->m_def.mass, 1e-4f);
    float cc = b2Dot(md.center, md.center);
    // Box2D gives inertia about the body's origin, so the offset part is removed, the rest is
    // scaled by the mass ratio and the offset is added back for the new mass. Mass 2, inertia 3
    // and centre (1, 0) leave 1 about the centre; for mass 4 that becomes 2, and 2 + 4 = 6 about
    // the origin.
    float centralI = md.mass > 0 ? (md.I - md.mass * cc) * (mass / md.mass) : 0;
    md.I = centralI + mass * cc;
    md.mass = mass;
    b->SetMassData(&md);
}

// Prepares a body for the step. Static bodies are placed, kinematic ones are given a velocity, and
// dynamic ones are left to the simulation unless something outside moved them or asked for a move.
void Physics::SyncBody(Rigidbody2D* rb, float dt) {
    b2Body* b = rb->m_body;
    Pose p = PoseOf(rb->gameObject());
    switch (rb->m_def.bodyType) {
    case BodyType::Static:
        if (Moved(b, p)) b->SetTransform(B(p.pos), p.degrees * kDegToRad);
        break;
    case BodyType::Kinematic: {
        // A requested move wins over the object's own pose. With neither changed, the difference
        // is zero and the body stands still.
        Vec2 target = rb->m_movePos.value_or(p.pos);
        float targetAngle = rb->m_moveRot.value_or(p.degrees) * kDegToRad;
        Vec2 d = target - V(b->GetPosition());
        float da = targetAngle - b->GetAngle();
        if (d.Length() > 0.9f * b2_maxTranslation || std::fabs(da) > 0.9f * b2_maxRotation) {
            // Too far for one step of Box2D's speed limit: a jump, not a sweep.
            b->SetTransform(B(target), targetAngle);
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
        } else {
            // A velocity that covers the distance in this step lets the body push what it meets:
            // 0.1 units in 0.02 s is 5 units/s.
            b->SetLinearVelocity(B(d / dt));
            b->SetAngularVelocity(da / dt);
        }
        break;
    }
    case BodyType::Dynamic:
        // Compared with the last pose written back, not with the body, so a difference means that
        // other code changed the transform. The tolerance is turned into degrees, as rotations are
        // stored that way.
        if (std::fabs(p.pos.x - rb->m_syncedPos.x) > kPoseTolerance ||
            std::fabs(p.pos.y - rb->m_syncedPos.y) > kPoseTolerance ||
            std::fabs(p.degrees - rb->m_syncedRot) > kPoseTolerance * kRadToDeg)
            PlaceBody(rb); // moved from outside since the last write-back
        // Handled after any outside placement, so the distance is measured from the new position.
        // The current velocities are saved because the ones set here serve for this step alone.
        if (rb->m_movePos || rb->m_moveRot) {
            rb->m_resumeVel = V(b->GetLinearVelocity());
            rb->m_resumeAngVel = b->GetAngularVelocity();
            if (rb->m_movePos) b->SetLinearVelocity(B((*rb->m_movePos - V(b->GetPosition())) / dt));
            if (rb->m_moveRot) b->SetAngularVelocity((*rb->m_moveRot * kDegToRad - b->GetAngle()) / dt);
        }
        break;
    }
}

void Physics::WriteBack(Rigidbody2D* rb) {
    b2Body* b = rb->m_body;
    // Read before the requests are cleared, as it decides below whether a kinematic body writes
    // its pose back.
    bool moved = rb->m_movePos || rb->m_moveRot;
    rb->m_movePos.reset();
    rb->m_moveRot.reset();
    // Puts back the velocity from before the requested move; what the step did to it is dropped.
    if (rb->m_resumeVel) b->SetLinearVelocity(B(*rb->m_resumeVel));
    if (rb->m_resumeAngVel) b->SetAngularVelocity(*rb->m_resumeAngVel);
    rb->m_resumeVel.reset();
    rb->m_resumeAngVel.reset();
    // A disabled body did not take part in the step. Its move requests have still been used up by
    // now.
    if (!b->IsEnabled()) return;
    // For static and kinematic bodies the object leads and the body follows. The exception is a
    // requested kinematic move, where the object has to catch up with the body.
    if (rb->m_def.bodyType != BodyType::Dynamic && !(moved && rb->m_def.bodyType == BodyType::Kinematic)) return;
    Transform& t = rb->gameObject()->transform;
    Vec3 cur = t.position();
    Vec2 pos = V(b->GetPosition());
    float deg = b->GetAngle() * kRadToDeg;
    // Small differences are not written, so a resting body leaves its transform untouched. Depth
    // is kept, since the simulation has no z.
    if (std::fabs(pos.x - cur.x) > 1e-6f || std::fabs(pos.y - cur.y) > 1e-6f) t.SetPosition({pos.x, pos.y, cur.z});
    if (std::fabs(deg - t.rotation()) > 1e-4f) t.SetRotation(deg);
    // Read back from the transform, so rounding in its setters does not look like an outside move
    // at the next step.
    rb->m_syncedPos = t.position().xy();
    rb->m_syncedRot = t.rotation();
}

// ---- step -----------------------------------------------------------------

void Physics::Step(float dt) {
    // Also turns away values that are not a number; SyncBody divides by dt.
    if (!(dt > 0)) return;
    ++m_steps;
    {
        // Syncing reads poses and moves only Box2D's side: each chain is walked once.
        Transform::Unchanging reading;
        for (size_t i = 0; i < m->bodies.size(); ++i) SyncBody(m->bodies[i], dt);
        // A collider moved to another body here records its contact ends now, and they are
        // delivered with this step's events.
        for (size_t i = 0; i < m->colliders.size(); ++i) SyncCollider(m->colliders[i]);
    }
    m->world.Step(dt, kVelocityIterations, kPositionIterations);
    for (size_t i = 0; i < m->bodies.size(); ++i) WriteBack(m->bodies[i]);
    Deliver();
}

// The events are taken out before any callback runs, so new ones recorded by callbacks wait for
// the next step.
void Physics::Deliver() { m->dispatcher.Deliver(m->recorder.Take()); }

// ---- queries --------------------------------------------------------------

std::vector<Collider2D*> Physics::OverlapBox(Vec2 center, Vec2 size, float degrees, bool includeTriggers) const {
    // Zero, negative and not-a-number sizes find nothing.
    if (!(size.x > 0) || !(size.y > 0)) return {};
    b2PolygonShape box;
    // Box2D takes half extents: a 4 by 2 box is passed as 2 and 1.
    box.SetAsBox(size.x / 2, size.y / 2);
    b2Transform xf(B(center), b2Rot(degrees * kDegToRad));
    return m->Overlap(box, xf, nullptr, includeTriggers);
}

std::vector<Collider2D*> Physics::OverlapCircle(Vec2 center, float radius, bool includeTriggers) const {
    if (!(radius > 0)) return {};
    b2CircleShape circle;
    // The circle's own centre stays at zero; the transform carries the position.
    circle.m_radius = radius;
    b2Transform xf(B(center), b2Rot(0));
    return m->Overlap(circle, xf, nullptr, includeTriggers);
}

// Tests the fixture where the simulation last had it, so a transform changed since the last sync
// is not seen yet. A collider without a fixture, or one in another physics, finds nothing.
std::vector<Collider2D*> Physics::OverlapCollider(const Collider2D& collider, bool includeTriggers) const {
    const b2Fixture* f = collider.m_fixture;
    if (!f || collider.m_physics != this) return {};
    const b2Body* body = f->GetBody();
    return m->Overlap(*f->GetShape(), body->GetTransform(), body, includeTriggers);
}

} // namespace eng
