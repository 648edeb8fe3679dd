#pragma once
// A short puff of smoke at the punching hand when a ball is shot. The puff is
// made at the spot and then parked under the first child of the spot's
// grandparent, so it stays where it was made while the hand moves on.
#include "platform/anim/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class HandSmoke final : public eng::Behaviour {
public:
    /// How long a puff lives, seconds.
    static constexpr float kLife = 0.5f;

    /// Where the puff is made.
    eng::Handle<eng::GameObject> ParticalSpot;
    /// Template of the puff.
    eng::TemplateRef SmokePartical;

    /// Makes one puff; it is destroyed 0.5 s later.
    eng::GameObject* CreateSmoke();

private:
    eng::Routine DestroyLater(eng::Handle<eng::GameObject> puff);
};
