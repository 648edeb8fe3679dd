#pragma once
// A wind zone: each physics step a ball inside it is pushed sideways by
// 0.5 world units/s, unless it rests in a cup.
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"

class WindZoneScript final : public eng::Behaviour, public eng::PhysicsListener {
public:
    /// Change of the ball's x velocity per physics step, world units/s.
    static constexpr float kPushPerStep = 0.5f;
    /// The push goes left.
    bool toLeft = false;

    void OnTriggerStay2D(const eng::Collider2DRef& other) override;
};
