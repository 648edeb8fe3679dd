#pragma once
// A UI text in its box. Rich-text tags (<size=N>, <color=#..>, <b>) stay in
// the string; the renderer reads them when richText is on. The shadow is a
// copy drawn under the text, offset by shadowOffset.
#include "platform/ui/Graphic.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Where text sits in its box.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
std::optional<TextAnchor> TextAnchorFromName(std::string_view name);

class Text final : public Graphic {
public:
    std::string text;
    /// layout units
    float fontSize = 60;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    /// the whole text in bold
    bool bold = false;
    /// wrap at the box width
    bool wrap = true;
    /// multiplies the distance between lines
    float lineSpacing = 1;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    /// layout units, x right and y up
    Vec2 shadowOffset{4, -4};
};

} // namespace eng
