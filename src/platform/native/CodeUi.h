#pragma once
// UI objects built in code, for the few overlays that have no layout file:
// the native stand-in's dialogs and keyboard bar, and the debug panel. Sizes
// and positions are layout units, as in the layouts.
#include "platform/Math.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Image;
class World;

struct BoxDef {
    /// box corners in the parent's box, 0..1 from its bottom-left
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// point of the box at its position, 0..1 from its bottom-left
    Vec2 pivot{0.5f, 0.5f};
    /// layout units; on a stretched axis what is added to the parent's share
    Vec2 size{100, 100};
    /// pivot's offset from the anchor point, layout units
    Vec2 anchored{0, 0};
};

struct TextDef {
    std::string text;
    /// layout units
    float fontSize = 40;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;
};

class CodeUi {
public:
    /// An overlay canvas filling the screen; under a parent it still draws at canvas scale.
    static GameObject* OverlayCanvas(World& world, std::string name, int sortOrder, GameObject* parent = nullptr);
    /// A child object with a layout box.
    static GameObject* Box(GameObject* parent, std::string name, const BoxDef& def);
    /// A child box stretched over the whole parent, inset by `inset` on each side.
    static GameObject* Fill(GameObject* parent, std::string name, float inset = 0);
    /// An image on the object: a sprite under assets/art, or a solid colour when empty.
    static Image* AddImage(GameObject* o, std::string_view sprite, Color color, bool raycastTarget = true);
    /// A text on the object, not a raycast target.
    static Text* AddText(GameObject* o, const TextDef& def);
    /// A pill button with a label child "Label"; returns the button's object.
    static GameObject* PillButton(GameObject* parent, std::string name, const BoxDef& box, Color fill,
                                  const TextDef& label);
};

} // namespace eng
