/*
 * Finds colliders newly inside a trigger by comparing each overlap test with the remembered list,
 * which reported contacts also extend.
 */
#include "play/OverlapWatch.h"

#include "platform/physics/Physics.h"

#include <algorithm>

using namespace eng;

void OverlapWatch::Step(Collider2D& self, const std::function<void(Collider2D*)>& onEnter) {
    Physics* physics = Physics::Of(self.gameObject()->world());
    if (!physics || !self.IsSimulated()) return;
    std::vector<Handle<Collider2D>> now;
    for (Collider2D* c : physics->OverlapCollider(self, true)) {
        Handle<Collider2D> h(c);
        now.push_back(h);
        if (std::find(m_inside.begin(), m_inside.end(), h) == m_inside.end()) onEnter(c);
    }
    // Replacing the list drops colliders that have left, so coming back counts as a new entry.
    m_inside = std::move(now);
}

bool OverlapWatch::Enter(Collider2D* c) {
    if (!c) return false;
    Handle<Collider2D> h(c);
    if (std::find(m_inside.begin(), m_inside.end(), h) != m_inside.end()) return false;
    m_inside.push_back(h);
    return true;
}
