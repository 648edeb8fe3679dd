#pragma once
// The clean-up trigger under the level: floors that scroll into it drop the
// oldest cup of the builder's list; gifts and block items are destroyed.
// Floors and the trigger never move by physics, so Box2D reports no contact
// between them: the trigger tests its own overlap after each physics step.
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "play/OverlapWatch.h"

#include <vector>

class DestroyPoint final : public eng::Behaviour, public eng::PhysicsListener {
public:
    void Update() override;
    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;

    /// The clean-up for one collider by its tag.
    void CleanUp(eng::Collider2D* other);

private:
    /// Colliders inside; an entry counts once.
    OverlapWatch m_watch;
};
