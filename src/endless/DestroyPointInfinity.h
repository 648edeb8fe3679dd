#pragma once
// The endless clean-up trigger below the visible tower. A floor
// that reaches it is removed whole: its own cup leaves the generator's
// cupList (found by the floor's record, not "the first entry"), and the
// floor, its curtain (re-parented to the world by the generator) and the
// gifts linked to its cup are destroyed. The slab and its side pieces are
// all tagged "Floor": a floor counts once however many of its colliders
// arrive. An empty list, or a cup already gone from it, changes nothing in
// the list. Gifts ("Rocket", "Spring") and block items that arrive on their
// own are destroyed as they come.
//
// Floors reach it by the world scroll, not by physics: OverlapWatch sees them,
// and floors that a fast scroll (a ride's) carried past it between two
// frames are taken too.
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "play/OverlapWatch.h"

#include <vector>

class DestroyPointInfinity final : public eng::Behaviour, public eng::PhysicsListener {
public:
    void Update() override;
    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;

    /// The clean-up for one collider by its tag.
    void CleanUp(eng::Collider2D* other);
    /// Floors removed by this trigger.
    int floorsRemoved = 0;

private:
    /// Floors the scroll carried wholly past the trigger between two frames.
    void CleanUpPassed(const eng::Collider2D& self);

    OverlapWatch m_watch;
    /// Floors already taken, until their destruction is applied.
    std::vector<eng::Handle<eng::GameObject>> m_taken;
};
