#pragma once
// One map's group of level buttons, kept to its button list and the two
// routines the options board starts until the map screen is built.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

class MapGroup final : public eng::Behaviour {
public:
    /// The map's level buttons in level order, the boss level last.
    std::vector<eng::Handle<eng::GameObject>> Buttons;

    eng::Routine OpenButton();
    eng::Routine CloseButton();
};
