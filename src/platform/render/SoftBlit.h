#pragma once
// Pixel loops of the headless drawing device: one-to-one copies and blended
// fills into ARGB8888 pixels. Each loop computes exactly what SDL's surface
// blitter for the same case computes (its rounding included), so a frame
// drawn here is byte for byte the frame SDL's software renderer draws; the
// tests hold every loop against SDL over all the values that matter.
#include <cstdint>

namespace eng::SoftBlit {

/// The source layouts the loops read: 8-bit channels in a 32-bit word.
enum class Layout { Argb, Abgr };

struct CopyDef {
    const uint32_t* src = nullptr;
    /// source row length in pixels (pitch / 4)
    int srcStride = 0;
    uint32_t* dst = nullptr;
    /// destination row length in pixels
    int dstStride = 0;
    int w = 0, h = 0;
    Layout layout = Layout::Argb;
    /// colour and alpha modulation, 255 = none
    uint8_t r = 255, g = 255, b = 255, a = 255;
    /// blend with the dividing arithmetic even untinted (as triangles do)
    bool divide = false;
};

/// Alpha-blends src over dst as SDL_BlitSurface does for a blended copy
/// into ARGB8888 (per-pixel alpha, with or without modulation).
void BlendCopy(const CopyDef& def);

/// Adds src onto dst as SDL_BlitSurface does for an additive copy.
void AddCopy(const CopyDef& def);

/// Blends one colour over a rectangle of ARGB8888 pixels as SDL's blended
/// rectangle fill does (`dst` at the rectangle's first pixel).
void BlendFill(uint32_t* dst, int dstStride, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace eng::SoftBlit
