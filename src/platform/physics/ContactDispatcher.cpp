/*
 * Replays the contacts of a step as enter, stay and exit callbacks on both sides. Begin stores a
 * pair and notes which sides were entered; End looks the pair up by its key, removes it and sends
 * exits to those sides; Stays runs last over the trigger pairs that remain. Callbacks may destroy
 * or disable things, so liveness is tested again before each side is told.
 */
#include "platform/physics/ContactDispatcher.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace eng {
namespace {
bool ObjectLive(const GameObject* o) { return o && !o->IsDestroyQueued() && o->activeInHierarchy(); }

/// Both collider and object still in play.
bool Live(const ContactSide& s) {
    // The collider itself must be enabled too, which is stricter than what Notify asks of its
    // targets; that is why an exit can reach an object whose collider was just disabled.
    Collider2D* c = s.ref.collider();
    return c && c->isActiveAndEnabled() && ObjectLive(s.ref.gameObject());
}

Collision2D CollisionFor(const ContactEvent& e, bool sideA, bool withContact) {
    Collision2D c;
    c.collider = sideA ? e.a.ref : e.b.ref;
    c.other = sideA ? e.b.ref : e.a.ref;
    if (withContact) {
        c.points = e.points;
        c.pointCount = e.pointCount;
        // The event's normal runs from a to b, while a callback expects it to point at its own
        // side. For a ball (a) on a floor (b) the event holds (0, -1): the ball is given (0, 1)
        // and the floor (0, -1). The velocity is already a minus b, so it flips for b instead.
        c.normal = sideA ? e.normal * -1.f : e.normal;
        c.relativeVelocity = sideA ? e.relativeVelocity : e.relativeVelocity * -1.f;
    }
    return c;
}
} // namespace

bool ContactDispatcher::Notify(const ContactSide& side, const char* what,
                               const std::function<void(PhysicsListener&)>& fn) {
    GameObject* targets[2] = {side.ref.gameObject(), side.bodyObject.Get()};
    // Without this, a body object that is also the collider's object would be called twice.
    if (targets[1] == targets[0]) targets[1] = nullptr;
    bool reached = false;
    for (GameObject* target : targets) {
        if (!ObjectLive(target)) continue;
        reached = true;
        Handle<GameObject> self(target);
        // Handles are copied first because a callback may add or remove components while the list
        // is being walked.
        std::vector<Handle<Component>> comps;
        for (auto& c : target->Components()) comps.emplace_back(c.get());
        for (auto& h : comps) {
            // Looked up again for each component: the previous callback may have destroyed or
            // deactivated the object.
            GameObject* o = self.Get();
            if (!ObjectLive(o)) break;
            Component* c = h.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (auto* l = dynamic_cast<PhysicsListener*>(c)) World::Guard(what, c, [&] { fn(*l); });
        }
    }
    return reached;
}

void ContactDispatcher::Deliver(std::vector<ContactEvent> events) {
    for (const ContactEvent& e : events) {
        if (e.begin) Begin(e);
        else End(e);
    }
    Stays();
}

void ContactDispatcher::Begin(const ContactEvent& e) {
    // Stored even when neither side is live, so the matching end finds its pair; the entered flags
    // then stay false and no exit is sent.
    m_pairs.push_back(Pair{e});
    size_t i = m_pairs.size() - 1;
    if (Live(e.a) && Live(e.b)) {
        m_pairs[i].enteredA = true;
        if (e.sensor) Notify(e.a, "OnTriggerEnter2D", [&](PhysicsListener& l) { l.OnTriggerEnter2D(e.b.ref); });
        else {
            Collision2D c = CollisionFor(e, true, true);
            Notify(e.a, "OnCollisionEnter2D", [&](PhysicsListener& l) { l.OnCollisionEnter2D(c); });
        }
    }
    // Tested again because the first side's callbacks may have removed either one; the second side
    // then gets neither enter nor exit.
    if (Live(e.b) && Live(e.a)) {
        m_pairs[i].enteredB = true;
        if (e.sensor) Notify(e.b, "OnTriggerEnter2D", [&](PhysicsListener& l) { l.OnTriggerEnter2D(e.a.ref); });
        else {
            Collision2D c = CollisionFor(e, false, true);
            Notify(e.b, "OnCollisionEnter2D", [&](PhysicsListener& l) { l.OnCollisionEnter2D(c); });
        }
    }
}

void ContactDispatcher::End(const ContactEvent& e) {
    // The key identifies the contact just until its end, so events must be handled in recorded
    // order.
    auto it = std::find_if(m_pairs.begin(), m_pairs.end(), [&](const Pair& p) { return p.begin.key == e.key; });
    if (it == m_pairs.end()) return;
    // The pair is copied out and erased before the callbacks run, so they see it as already gone.
    // The exit uses the sides and sensor kind stored at the begin, which keeps it matched to the
    // enter.
    Pair p = std::move(*it);
    m_pairs.erase(it);
    const ContactEvent& b = p.begin;
    if (p.enteredA) {
        if (b.sensor) Notify(b.a, "OnTriggerExit2D", [&](PhysicsListener& l) { l.OnTriggerExit2D(b.b.ref); });
        else {
            Collision2D c = CollisionFor(b, true, false);
            Notify(b.a, "OnCollisionExit2D", [&](PhysicsListener& l) { l.OnCollisionExit2D(c); });
        }
    }
    if (p.enteredB) {
        if (b.sensor) Notify(b.b, "OnTriggerExit2D", [&](PhysicsListener& l) { l.OnTriggerExit2D(b.a.ref); });
        else {
            Collision2D c = CollisionFor(b, false, false);
            Notify(b.b, "OnCollisionExit2D", [&](PhysicsListener& l) { l.OnCollisionExit2D(c); });
        }
    }
}

void ContactDispatcher::Stays() {
    // Callbacks cannot add or remove pairs (ends they cause are recorded for
    // the next step), so indexing stays valid.
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        Pair& p = m_pairs[i];
        if (!p.begin.sensor) continue;
        // An enter in step 5 clears this flag without a stay; the first stay comes in step 6.
        if (p.fresh) {
            p.fresh = false;
            continue;
        }
        // Copied so that the callbacks work on values of their own, not on the stored pair.
        ContactSide a = p.begin.a, b = p.begin.b;
        bool enteredA = p.enteredA, enteredB = p.enteredB;
        if (enteredA && Live(a) && Live(b))
            Notify(a, "OnTriggerStay2D", [&](PhysicsListener& l) { l.OnTriggerStay2D(b.ref); });
        if (enteredB && Live(b) && Live(a))
            Notify(b, "OnTriggerStay2D", [&](PhysicsListener& l) { l.OnTriggerStay2D(a.ref); });
    }
}

} // namespace eng
