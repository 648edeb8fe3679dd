#include "play/DestroyPoint.h"

#include "play/BuildFloors.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "platform/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

#include <algorithm>

using namespace eng;

void DestroyPoint::Update() {
    Physics* physics = Physics::Of(gameObject()->world());
    auto* self = gameObject()->GetComponent<Collider2D>();
    if (!physics || !self || !self->IsSimulated()) return;
    std::vector<Handle<Collider2D>> now;
    for (Collider2D* c : physics->OverlapCollider(*self, true)) {
        Handle<Collider2D> h(c);
        now.push_back(h);
        if (std::find(m_inside.begin(), m_inside.end(), h) == m_inside.end()) CleanUp(c);
    }
    m_inside = std::move(now);
}

void DestroyPoint::OnTriggerEnter2D(const Collider2DRef& other) {
    // Moving things (gifts) are reported by the physics; the overlap test
    // above then sees them as already inside.
    Collider2D* c = other.collider();
    if (!c) return;
    Handle<Collider2D> h(c);
    if (std::find(m_inside.begin(), m_inside.end(), h) != m_inside.end()) return;
    m_inside.push_back(h);
    CleanUp(c);
}

void DestroyPoint::CleanUp(Collider2D* other) {
    GameObject* o = other ? other->gameObject() : nullptr;
    if (!o) return;
    World& w = *o->world();
    if (o->tag == "Floor") {
        BuildFloors* b = BuildFloors::instance;
        if (!b || b->cupList.empty()) return;
        // The slab's own cup leaves the list, oldest first, whatever else is listed.
        eng::GameObject* ownCup = nullptr;
        if (auto* fd = o->GetComponentInParent<FloorData>()) ownCup = fd->Cup.Get();
        auto it = std::find_if(b->cupList.begin(), b->cupList.end(),
                               [&](const eng::Handle<eng::GameObject>& c) { return ownCup && c.Get() == ownCup; });
        if (ownCup && it == b->cupList.end()) return; // already removed
        b->cupList.erase(it != b->cupList.end() ? it : b->cupList.begin());
    } else if (o->tag == "Rocket" || o->tag == "Spring") {
        if (GameObject* p = o->Parent()) w.Destroy(p);
    } else if (o->tag == "BlockItem") {
        w.Destroy(o);
    }
}
