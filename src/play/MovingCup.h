#pragma once
// The target cup that already slides while the ball rests one floor lower;
// its floor rocks by 2 degrees. The ball's landing in it sets Stop.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"

class MovingCup final : public eng::Behaviour {
public:
    static constexpr float kRock = 2;
    bool Stop = false;

    void Start() override;

private:
    eng::Routine CupMove();
};
