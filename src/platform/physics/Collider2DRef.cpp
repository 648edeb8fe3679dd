/*
 * Captures a collider, its object and the object's tag at contact time. Later reads go through the
 * handles, and the stored tag is used once the object no longer resolves.
 */
#include "platform/physics/Collider2DRef.h"

#include "platform/physics/Collider2D.h"

namespace eng {

Collider2DRef::Collider2DRef(const Collider2D* collider) : m_collider(collider) {
    if (collider && collider->gameObject()) {
        m_object = Handle<GameObject>(collider->gameObject());
        m_tag = collider->gameObject()->tag;
    }
}

const std::string& Collider2DRef::tag() const {
    if (GameObject* o = m_object.Get()) return o->tag;
    return m_tag;
}

Rigidbody2D* Collider2DRef::attachedRigidbody() const {
    Collider2D* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

} // namespace eng
