#pragma once
// Plain definitions handed to RenderDevice's draw calls. All positions are in
// pixels of the current target, x to the right and y down.
#include "platform/Math.h"

#include <array>

namespace eng {

class Texture;

/// An axis-aligned rectangle in pixels (or in 0..1 texture space for UVs).
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

enum class BlendMode {
    Alpha,    ///< ordinary "over" blending
    Additive, ///< glows and flashes
    Copy,     ///< replaces the destination, alpha included (target copies)
};

/// One corner of a triangle. The colour multiplies the texture's texel.
struct Vertex {
    /// position in pixels
    Vec2 pos{};
    /// tint, 0..1 channels
    Color color = Color::White();
    /// texture coordinate, 0..1
    Vec2 uv{};
};

/// A textured or solid four-cornered shape. The caller places the corners,
/// which is where rotation and scale happen.
struct QuadDef {
    /// corners in pixels: top-left, top-right, bottom-right, bottom-left of the image
    std::array<Vec2, 4> corners{};
    /// part of the texture shown, 0..1 (x, y = top-left)
    PixelRect uv{0, 0, 1, 1};
    /// multiplies every texel; alpha fades the whole quad
    Color tint = Color::White();
    /// null draws a solid quad in the tint colour
    const Texture* texture = nullptr;
    /// how the quad mixes with what is under it
    BlendMode blend = BlendMode::Alpha;
};

/// Corners of a size.x by size.y rectangle centred on `center`, turned by
/// `degrees` clockwise on screen (y down); the order QuadDef::corners expects.
std::array<Vec2, 4> RectCorners(Vec2 center, Vec2 size, float degrees = 0);

enum class FillMethod {
    Horizontal, ///< shown from one side edge across
    Vertical,   ///< shown from the bottom (or top) edge up
    Radial360,  ///< a sweep around the centre
};

/// Where a fill starts: the edge for Horizontal/Vertical, the direction from
/// the centre for Radial360. Auto is the left edge, the bottom edge, or the top.
enum class FillOrigin { Auto, Bottom, Right, Top, Left };

struct FillDef {
    /// kind of partial fill
    FillMethod method = FillMethod::Radial360;
    /// shown part, 0..1 (clamped)
    float amount = 1;
    /// start edge or direction; Vertical takes Left/Right as Bottom, Horizontal Top/Bottom as Left
    FillOrigin origin = FillOrigin::Auto;
    /// Radial360 only: sweep clockwise on screen
    bool clockwise = true;
};

/// An axis-aligned solid rectangle, optionally with rounded corners.
struct RectDef {
    /// area in pixels
    PixelRect rect{};
    /// fill colour with alpha
    Color color = Color::White();
    /// corner radius in pixels (0 = square; clamped to half the short side)
    float radius = 0;
    BlendMode blend = BlendMode::Alpha;
};

/// A solid, antialiased disc.
struct CircleDef {
    /// centre in pixels
    Vec2 center{};
    /// radius in pixels
    float radius = 10;
    /// fill colour with alpha
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
};

/// An axis-aligned, scaled copy of a texture with linear filtering (sprites
/// without rotation, text runs, render-target copies).
struct ImageDef {
    /// texture to draw; nothing is drawn when null
    const Texture* texture = nullptr;
    /// destination in pixels; w or h of 0 takes the texture's own size
    PixelRect dest{};
    /// part of the texture, 0..1
    PixelRect uv{0, 0, 1, 1};
    /// multiplies every texel
    Color tint = Color::White();
    BlendMode blend = BlendMode::Alpha;
};

} // namespace eng
