#pragma once
// The debug panel's six templates, built in code by name: "TzBackdoorKnob",
// "TzBackdoorPanel", "TzBackdoorTitle", "TzBackdoorButton",
// "TzBackdoorInputField" and "TzBackdoorSpacing". Each carries the components
// its view needs with their references set; the input template has its child
// "Placeholder". Sizes are in the views' reference units (640 x 1136 in
// portrait), scaled to layout units.
#include <string_view>

namespace eng {
class GameObject;
}

class TzBackdoorTemplates {
public:
    /// A new copy under `parent` (a root when null), its creation steps run;
    /// null (logged) for an unknown name or without a parent's world.
    static eng::GameObject* Instantiate(std::string_view name, eng::GameObject* parent);

    /// Row heights, reference units.
    static constexpr float kTitleHeight = 58;
    static constexpr float kButtonHeight = 50;
    static constexpr float kInputHeight = 50;
    static constexpr float kSpacingHeight = 14;
    /// Sort orders: the knob under the panel, both over the game's overlays.
    static constexpr int kKnobSortOrder = 3900;
    static constexpr int kPanelSortOrder = 4000;
};
