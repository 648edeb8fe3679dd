#pragma once
// Entries into a trigger that never moves by physics: Box2D reports no
// contact between two bodies that are both static or kinematic (a trigger
// and the floors the world scroll carries), so the trigger tests its own
// overlap after each physics step. A collider counts once while it stays
// inside, whether the overlap test or a reported contact saw it first.
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <vector>

class OverlapWatch final {
public:
    /// Calls `onEnter` for every collider overlapping `self` that was not inside at the last test.
    void Step(eng::Collider2D& self, const std::function<void(eng::Collider2D*)>& onEnter);
    /// A contact the physics reported: true when the collider is new inside (it is remembered).
    bool Enter(eng::Collider2D* c);

private:
    std::vector<eng::Handle<eng::Collider2D>> m_inside;
};
