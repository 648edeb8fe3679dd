#include "endless/DestroyPointInfinity.h"

#include "endless/BuildInfinity.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics.h"
#include "platform/scene/World.h"

#include <algorithm>

using namespace eng;

void DestroyPointInfinity::Update() {
    auto* self = gameObject()->GetComponent<Collider2D>();
    if (!self) return;
    m_watch.Step(*self, [this](Collider2D* c) { CleanUp(c); });
    std::erase_if(m_taken, [](const Handle<GameObject>& h) { return !h; });
    CleanUpPassed(*self);
}

void DestroyPointInfinity::CleanUpPassed(const Collider2D& self) {
    // A ride scrolls many floors in a second or so: a floor can go from above
    // the trigger to below it between two frames and never overlap it.
    BuildInfinity* b = BuildInfinity::instance;
    auto* box = dynamic_cast<const BoxCollider2D*>(&self);
    if (!b || !box) return;
    // Lower edge of the trigger: position -10, offset 0.5 and height 2 give -10.5.
    const float bottom = self.transform().position().y + box->offset().y - box->size().y / 2;
    while (!b->cupList.empty()) {
        GameObject* cup = b->cupList.front().Get();
        GameObject* floor = cup ? cup->Parent() : nullptr;
        // The sweep stops at the first floor not yet below the edge, which relies on cupList
        // running from the lowest floor up.
        if (floor && floor->transform.position().y >= bottom) return;
        auto* pc = cup ? cup->GetComponent<PlayerCup>() : nullptr;
        Collider2D* slab = pc && pc->Floor ? pc->Floor->GetComponent<Collider2D>() : nullptr;
        const size_t before = b->cupList.size();
        if (slab) CleanUp(slab);
        // CleanUp leaves the list alone when the floor was already taken or its record names no
        // cup. Dropping the entry here shortens the list on every pass, so the loop ends.
        if (b->cupList.size() == before) b->cupList.erase(b->cupList.begin());
    }
}

void DestroyPointInfinity::OnTriggerEnter2D(const Collider2DRef& other) {
    if (m_watch.Enter(other.collider())) CleanUp(other.collider());
}

void DestroyPointInfinity::CleanUp(Collider2D* other) {
    GameObject* o = other ? other->gameObject() : nullptr;
    if (!o) return;
    World& w = *o->world();
    if (o->tag == "Floor") {
        // Only the slab takes its floor: a side piece knocked off an edge
        // floor falls far and can reach here while the ball still rests on
        // that floor. The floor goes once its slab arrives.
        if (!o->GetComponent<Floor>()) return;
        auto* fd = o->GetComponentInParent<FloorData>();
        GameObject* floor = fd ? fd->gameObject() : o->Parent();
        if (!floor) return;
        Handle<GameObject> fh(floor);
        if (std::find(m_taken.begin(), m_taken.end(), fh) != m_taken.end()) return;
        m_taken.push_back(fh);
        if (BuildInfinity* b = BuildInfinity::instance; b && fd && fd->Cup) {
            auto it = std::find(b->cupList.begin(), b->cupList.end(), fd->Cup);
            if (it != b->cupList.end()) b->cupList.erase(it);
        }
        if (fd) {
            // CupRocket and CupSpring name the copied gift's root.
            if (PlayerCup* cup = fd->Cup ? fd->Cup->GetComponent<PlayerCup>() : nullptr)
                for (GameObject* gift : {cup->CupRocket.Get(), cup->CupSpring.Get()})
                    if (gift) w.Destroy(gift);
            if (GameObject* curtain = fd->SpecialObj.Get()) {
                bool inside = false;
                for (GameObject* p = curtain; p && !inside; p = p->Parent()) inside = p == floor;
                if (!inside) w.Destroy(curtain);
            }
        }
        w.Destroy(floor);
        floorsRemoved += 1;
    } else if (o->tag == "Rocket" || o->tag == "Spring") {
        if (GameObject* p = o->Parent()) w.Destroy(p);
    } else if (o->tag == "BlockItem") {
        w.Destroy(o);
    }
}
