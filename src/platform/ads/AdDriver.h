#pragma once
// The hidden object that gives the ad stand-in its frame step.
#include "platform/scene/Component.h"

namespace eng {

class AdDriver final : public Behaviour {
public:
    void Update() override;
};

} // namespace eng
