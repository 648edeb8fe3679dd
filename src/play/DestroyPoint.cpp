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
    if (auto* self = gameObject()->GetComponent<Collider2D>()) m_watch.Step(*self, [this](Collider2D* c) { CleanUp(c); });
}

void DestroyPoint::OnTriggerEnter2D(const Collider2DRef& other) {
    // Moving things (gifts) are reported by the physics; the overlap test
    // then sees them as already inside.
    if (m_watch.Enter(other.collider())) CleanUp(other.collider());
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
