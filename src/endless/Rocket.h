#pragma once
// The rocket gift: the component sits on the gift object, a child of the
// holder the generator copies; the gift's trigger starts a rocket ride. A
// gift left unridden shrinks away when the ball lands in its cup.
//
// Flame offsets are layout units of the gift (the scene is in world units:
// 1 world unit = 100 layout units).
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <vector>

namespace eng {
class ParticleSystem;
}

class Rocket final : public eng::Behaviour {
public:
    /// The cup of the gift's floor, set by the generator.
    eng::Handle<eng::GameObject> TheCup;
    /// The two flame pictures.
    std::array<eng::Handle<eng::GameObject>, 2> Fire;
    eng::Handle<eng::GameObject> Bubble;
    eng::Handle<eng::ParticleSystem> Smoke;
    /// Flash bars run at lift-off.
    std::vector<eng::Handle<eng::GameObject>> EffectBar;

    void Awake() override;

    /// Shrinks the unridden gift away; its holder goes when the last flame is gone.
    void shrink();
    /// The flame flicker of the lift-off: about 1.2 s, then the flames are out.
    eng::Routine RocketAni();
};
