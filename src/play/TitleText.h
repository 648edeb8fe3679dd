#pragma once
// A collider that turns solid once the ball has left it.
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"

class TitleText final : public eng::Behaviour, public eng::PhysicsListener {
public:
    void OnTriggerExit2D(const eng::Collider2DRef& other) override;
};
