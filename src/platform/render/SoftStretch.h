#pragma once
// Linear stretching of 32-bit pixels with the arithmetic of SDL's own
// (SDL_SoftStretchLinear as it runs on x86-64: 7-bit weights, the vertical
// mix kept whole, one shift at the end), so it gives SDL's bytes; the rows
// are shared among the drawing threads.
#include <SDL.h>

namespace eng::SoftStretch {

/// SDL_SoftStretchLinear(src, srcRect, dst, dstRect) for surfaces of one
/// 32-bit format with both rectangles inside their surfaces (null: whole).
/// False, drawing nothing, when SDL would refuse the call.
bool Linear(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect);

} // namespace eng::SoftStretch
