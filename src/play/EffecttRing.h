#pragma once
// A ring of flashes and a check mark on a ticked-off level button: at its
// first frame every bar of the ring flashes slowly, all at once, and 0.3 s
// later the check mark pops to full size. Ring and mark then stay.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

class EffecttRing final : public eng::Behaviour {
public:
    /// The ring's bars, each with an EffectBar.
    std::vector<eng::Handle<eng::GameObject>> EffctionLine;
    /// The check mark, resting at scale 0.
    eng::Handle<eng::GameObject> Check;

    void Start() override;

private:
    eng::Routine RingAni();
};
