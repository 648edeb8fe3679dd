/*
 * Holds the screen size in pixels and derives the canvas scale from it on each call, so a new size
 * counts at once. The height maps to the fixed reference height and the same scale serves both
 * axes.
 */
#include "platform/ui/Screen.h"

#include "platform/Log.h"

#include <string>

namespace eng {
namespace {
// A 9:19.5 phone picture until the app says otherwise.
int s_width = 540;
int s_height = 1170;
} // namespace

void Screen::Set(int widthPixels, int heightPixels) {
    // Also keeps the divisions by height and scale below away from zero.
    if (widthPixels < 1 || heightPixels < 1) {
        Log::Error("Screen: refused size " + std::to_string(widthPixels) + "x" + std::to_string(heightPixels) +
                   ", keeping " + std::to_string(s_width) + "x" + std::to_string(s_height));
        return;
    }
    s_width = widthPixels;
    s_height = heightPixels;
}

int Screen::Width() { return s_width; }
int Screen::Height() { return s_height; }

// For 540x1170 this is 540 / (1170 / 2272), about 1048.6 units.
float Screen::ReferenceWidth() { return static_cast<float>(s_width) / (static_cast<float>(s_height) / kReferenceHeight); }

float Screen::PixelsPerUnit() { return static_cast<float>(s_height) / kReferenceHeight; }

Vec2 Screen::PixelToCanvas(Vec2 pixel) {
    float u = 1.f / PixelsPerUnit();
    return {pixel.x * u - ReferenceWidth() * 0.5f, kReferenceHeight * 0.5f - pixel.y * u};
}

Vec2 Screen::CanvasToPixel(Vec2 canvas) {
    float p = PixelsPerUnit();
    return {(canvas.x + ReferenceWidth() * 0.5f) * p, (kReferenceHeight * 0.5f - canvas.y) * p};
}

} // namespace eng
