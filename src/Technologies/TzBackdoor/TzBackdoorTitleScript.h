#pragma once
// A section title of the debug panel: a click shows or hides the rows of its
// section (every row flips its own visibility).
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <vector>

class TzBackdoorTitleScript final : public eng::Behaviour {
public:
    /// The section's rows, in order; filled by the panel view.
    std::vector<eng::Handle<eng::GameObject>> m_objs;
    /// Set by the panel view: the rows moved.
    std::function<void()> onToggled;

    void OnTitleClick();
};
