#pragma once
// The balloon gift: the component sits on the gift object, a child of the
// holder the generator copies; the gift's trigger starts a balloon ride. A
// gift left unridden shrinks away when the ball lands in its cup.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <vector>

class Spring final : public eng::Behaviour {
public:
    /// The cup of the gift's floor, set by the generator.
    eng::Handle<eng::GameObject> TheCup;
    /// [0] the balloon in the bubble; [1] the balloon that lifts the ball.
    std::array<eng::Handle<eng::GameObject>, 2> BalloonImage;
    eng::Handle<eng::GameObject> Bubble;
    /// Flash bars run at lift-off.
    std::vector<eng::Handle<eng::GameObject>> EffectBar;

    /// Shrinks the unridden gift away; its holder goes when the balloon is gone.
    void shrink();
};
