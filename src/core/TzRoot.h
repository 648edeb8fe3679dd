#pragma once
// The game scene's root behaviour. Its creation step starts the service layer
// and then the game manager, so it must come first in the scene layout: the
// other objects' creation steps rely on both.
#include "platform/scene/Component.h"

class TzRoot final : public eng::Behaviour {
public:
    void Awake() override;
};
