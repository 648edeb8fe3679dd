#pragma once
// One map's level buttons and their container. The buttons are numbered
// "01".."90" and send a press to the level flow; the pop-in and the shrink
// are routines the caller starts on its own object, and at most one of them
// runs per group (starting one ends the other).
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

class MapGroup final : public eng::Behaviour {
public:
    /// 0-based level of the map's first button.
    int thisGroupNumber = 0;
    /// The map index, 0..8.
    int GroupId = 0;
    /// The container of the buttons (slid in and out by the map screen).
    eng::Handle<eng::GameObject> ButtonGroup;
    /// The map's level buttons in level order, the boss level last.
    std::vector<eng::Handle<eng::GameObject>> Buttons;

    /// Labels the buttons and binds their presses, once.
    void Start() override;

    eng::Routine OpenButton();
    eng::Routine CloseButton();
    /// Every button at full size at once.
    void FastOpenButton();

    /// A level's two-digit label: 0 -> "01", 89 -> "90".
    static std::string LevelLabel(int levelIndex);

private:
    /// Bumped by each pop-in and shrink; an older one stops at its next step.
    int m_run = 0;
    bool m_bound = false;
};
