#pragma once
// The headless device's drawing: SDL's software renderer, step for step, on
// surfaces the device owns. It takes the same float rectangles and
// vertices, turns them into pixels with the same truncations, the same
// clipping and the same choice between copy, scaled copy, fill and
// triangles, and ends in the same surface calls; only the hot loops are our
// own (SoftBlit, SoftTriangle), each exact to SDL's. Owning the pixels
// means no texture kept twice, and drawing that can be read back directly.
#include <SDL.h>

#include <cstdint>
#include <span>

namespace eng::SoftRender {

/// Colour modulation and blending of one draw (the renderer's texture state).
struct Paint {
    SDL_Color mod{255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
};

/// Fills the whole surface, ignoring the clip (the renderer's clear).
void Clear(SDL_Surface* dst, SDL_Color color);

/// SDL_RenderFillRectsF onto `dst`, clipped to `clip` (null: none).
void FillRects(SDL_Surface* dst, const SDL_Rect* clip, std::span<const SDL_FRect> rects, SDL_Color color,
               SDL_BlendMode blend);

/// SDL_RenderCopyF of `src` (a texture with linear scaling) onto `dst`.
void Copy(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* clip, const SDL_FRect* dstRect,
          const Paint& paint);

/// Pixels written into destinations since the process started (scratch
/// surfaces of a scaled or mirrored copy not counted): a frame's overdraw
/// is its share of this over the screen's pixels.
uint64_t PixelsWritten();
/// Adds to PixelsWritten() (the drawing loops; any thread).
void CountWritten(uint64_t pixels);

/// SDL_RenderGeometry with a texture; `indices` may be empty.
void Geometry(SDL_Surface* src, SDL_Surface* dst, const SDL_Rect* clip, std::span<const SDL_Vertex> vertices,
              std::span<const int> indices, const Paint& paint);

} // namespace eng::SoftRender
