#pragma once
// The screen in pixels and the canvas units laid over it. Canvases are laid
// out in layout units on a reference height of 2272; the canvas width follows
// the screen's aspect. Canvas space has (0, 0) at the screen centre and y up;
// pixels have (0, 0) at the top-left corner and y down.
#include "platform/Math.h"

namespace eng {

class Screen {
public:
    static constexpr float kReferenceHeight = 2272;
    /// Layout units per world unit.
    static constexpr float kLayoutPerWorld = 100;

    /// Sets the screen size in pixels, once at start-up. Sizes below 1 are
    /// refused (logged) and the previous size stays.
    static void Set(int widthPixels, int heightPixels);
    static int Width();
    static int Height();

    /// Canvas width in layout units: width / (height / 2272).
    static float ReferenceWidth();
    static float ReferenceHeight() { return kReferenceHeight; }
    static Vec2 CanvasSize() { return {ReferenceWidth(), kReferenceHeight}; }
    /// Pixels per layout unit.
    static float PixelsPerUnit();

    static Vec2 PixelToCanvas(Vec2 pixel);
    static Vec2 CanvasToPixel(Vec2 canvas);
};

} // namespace eng
