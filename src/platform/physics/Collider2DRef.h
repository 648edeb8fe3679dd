#pragma once
// The other side of a contact as a callback sees it. Holds handles, so it is
// safe to keep: once the collider or its object is destroyed the accessors
// give null, and the tag falls back to the one read when the contact happened.
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <string_view>

namespace eng {

class Collider2D;
class Rigidbody2D;

class Collider2DRef {
public:
    Collider2DRef() = default;
    explicit Collider2DRef(const Collider2D* collider);

    /// The collider, or null once destroyed.
    Collider2D* collider() const { return m_collider.Get(); }
    /// Its object, or null once destroyed.
    GameObject* gameObject() const { return m_object.Get(); }
    /// The object's tag now; the tag at contact time once the object is gone.
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const { return tag() == t; }
    /// The body the collider is part of, or null (a static collider).
    Rigidbody2D* attachedRigidbody() const;

    explicit operator bool() const { return collider() != nullptr; }
    bool operator==(const Collider2DRef& o) const { return m_collider == o.m_collider; }

private:
    Handle<Collider2D> m_collider;
    Handle<GameObject> m_object;
    std::string m_tag;
};

} // namespace eng
