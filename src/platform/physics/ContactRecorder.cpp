/*
 * Copies each Box2D contact into an event of handles and plain values, so it can still be read
 * after Box2D has freed the contact. Begins and ends share one list, which keeps their order, and
 * Take empties it. Ends caused by destroying a fixture between steps land in the same list and
 * wait for the next take.
 */
#include "platform/physics/ContactRecorder.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {
namespace {
// The pointer is the one Physics stores in the fixture's user data when creating it.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

ContactSide SideOf(const Collider2D* c) {
    ContactSide s{Collider2DRef(c), {}};
    if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
        s.bodyObject = Handle<GameObject>(rb->gameObject());
    return s;
}
} // namespace

void ContactRecorder::BeginContact(b2Contact* contact) { Record(contact, true); }
void ContactRecorder::EndContact(b2Contact* contact) { Record(contact, false); }

bool ContactRecorder::Record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return false;
    ContactEvent e;
    e.begin = begin;
    e.key = contact;
    e.sensor = fa->IsSensor() || fb->IsSensor();
    e.a = SideOf(ca);
    e.b = SideOf(cb);
    // Sensors have no manifold and an exit reports no points, so the geometry is read just for
    // solid begins.
    if (begin && !e.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        e.normal = {wm.normal.x, wm.normal.y};
        for (int i = 0; i < e.pointCount && i < 2; ++i) e.points[i] = {wm.points[i].x, wm.points[i].y};
        // Velocities are taken at the contact point, so spin counts. A ball falling at (0, -5) as
        // side a onto a still floor gives (0, -5). With no points, a's centre of mass stands in.
        b2Vec2 at = e.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        b2Vec2 rel = fa->GetBody()->GetLinearVelocityFromWorldPoint(at) - fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
        e.relativeVelocity = {rel.x, rel.y};
    }
    m_events.push_back(std::move(e));
    return true;
}

std::vector<ContactEvent> ContactRecorder::Take() {
    std::vector<ContactEvent> out;
    // Swapping leaves an empty list, so ends caused by callbacks are kept for the next delivery.
    out.swap(m_events);
    return out;
}

} // namespace eng
