#pragma once
// Stateless helpers the game may call: colours and hex, ordinals, canvas
// points, sprite scaling and text width.
#include "platform/Math.h"

#include <string>
#include <string_view>

namespace eng {
class Canvas;
class GameObject;
} // namespace eng

class TzGameUtil {
public:
    /// Six upper-case hex digits RRGGBB; alpha ignored.
    static std::string ColorToHex(const eng::Color& color);
    /// RRGGBB or RRGGBBAA without '#'; alpha "ff" unless given. Text that is
    /// shorter than six digits or not hex gives white, with a log line.
    static eng::Color HexToColor(std::string_view hex);
    /// 1st, 2nd, 3rd, 4th, 11th ... ; negative numbers take "th".
    static std::string Ordinal(int number);
    /// A screen point (pixels, y down) in the local coordinates of the canvas; (0, 0) when it cannot be computed.
    /// Every canvas covers the screen alike, so the canvas only has to exist (docs/engine.md, Limits).
    static eng::Vec2 ToCanvasPoint(eng::Vec2 screenPoint, const eng::Canvas* canvas);
    /// Scales the object so that a sprite of the given height fills the screen's height.
    /// A zero height leaves the object as it is, with a log line.
    static void ScaleSpriteToFitScreen(eng::Vec2 spriteSize, eng::GameObject* object);
    /// Width of the object's text at its font size, in layout units (0 without a text); texts have no best fit.
    static float CalculateLengthOfText(const eng::GameObject* object);
};
