#pragma once
// Contact callbacks. A behaviour that wants them also derives from this:
//
//   class GlassBall final : public eng::Behaviour, public eng::PhysicsListener {
//       void OnTriggerEnter2D(const eng::Collider2DRef& other) override;
//   };
//
// They run on the main thread after the physics step that found the contact,
// on every enabled listener of both objects (and of the object carrying the
// body, when the collider is a child part of it). Any scene change is safe
// inside them; an object destroyed by an earlier callback gets no more enters.
#include "platform/physics/Collider2DRef.h"
#include "platform/physics/Collision2D.h"

namespace eng {

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(const Collider2DRef&) {}
    /// Every physics step after the enter while the two still overlap.
    virtual void OnTriggerStay2D(const Collider2DRef&) {}
    virtual void OnTriggerExit2D(const Collider2DRef&) {}
};

} // namespace eng
