#pragma once
// The trigger bar above a cup (tag "EnableBar"): closes the cup below again
// once the rising ball has passed, so that the ball falling back lands in it.
#include "play/Floor.h"

class EnableBar final : public eng::Behaviour, public eng::PhysicsListener {
public:
    Floor::Objects CupCollidersBox;
    Floor::Objects CupCollidersCircle;

    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;
};
