#pragma once
// A floating star over a cup. It bobs up and down while it exists; the ball
// falling onto it (not rising through it) makes it shrink away, and it is
// destroyed once shrunk. A star changes neither the score nor the combo; the
// ball answers the touch with its star burst and the score sound.
#include "platform/anim/Routine.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"

class ComboStar final : public eng::Behaviour, public eng::PhysicsListener {
public:
    /// The shrink has begun (a star is taken once).
    bool taken = false;

    void Start() override;
    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;

private:
    eng::Routine Float();
};
