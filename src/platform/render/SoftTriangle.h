#pragma once
// One textured triangle into ARGB8888 pixels, sampled nearest, with the
// pixel coverage, texel choice and blending of SDL's software renderer:
// fixed-point corners with its top-left rule, each texel coordinate the
// truncated barycentric mix, and its blend arithmetic. Only the inner loop
// differs: it walks each row's covered span and steps the texel coordinates
// by exact remainders instead of testing and dividing at every pixel.
#include <SDL.h>

namespace eng::SoftTriangle {

struct Corner {
    /// destination in half pixels (the renderer's fixed point)
    SDL_Point dst;
    /// texel
    SDL_Point src;
    SDL_Color color;
};

/// Draws the triangle from `src` (ARGB8888 or ABGR8888) into `dst`
/// (ARGB8888) within dst's clip rectangle; the corners' texels may be
/// moved in as the renderer moves them. False when a format is not one of
/// those (nothing drawn).
bool Blit(SDL_Surface* src, SDL_Surface* dst, Corner c0, Corner c1, Corner c2, SDL_BlendMode blend);

} // namespace eng::SoftTriangle
