#pragma once
// Where RenderDevice's pixels are made: our own software renderer
// (soft/OwnBackend) on surfaces this process owns, headless or presented into
// a window's surface, or SDL's renderer (sdl/SdlBackend) for a window with a
// real GPU and for the comparison tests. The device keeps what is common to
// both (the target pool, fills, stretched copies, discs) and hands each
// primitive here. Coordinates are pixels of the current target, x right, y down.
#include "platform/render/PixelImage.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <span>
#include <string>
#include <vector>

namespace eng {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// For the log: "own software", or the SDL renderer's name.
    virtual std::string Name() const = 0;
    /// Whether textures are surfaces we draw ourselves (Texture::Pixels()).
    virtual bool OwnPixels() const = 0;
    /// Whether the screen is drawn at its logical size, pixel for pixel, so a
    /// copy stretched ahead lands on the pixels a scaled draw would.
    virtual bool Unscaled() const = 0;

    /// Fills the current target; a window's letterbox bars turn black.
    virtual void Clear(SDL_Color color) = 0;
    virtual void FillRects(std::span<const SDL_FRect> rects, SDL_Color color, SDL_BlendMode blend) = 0;
    /// Part `src` (null: all) of `texture` onto `dst`, linear filtered when scaled.
    virtual void Copy(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod,
                      SDL_BlendMode blend) = 0;
    /// Textured triangles; empty `indices` takes every three vertices as one.
    virtual void Geometry(const Texture& texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                          SDL_BlendMode blend) = 0;
    /// Limits drawing to `clip` (pixels of the current target); null lifts it.
    /// A switch to a target lifts the clip, the way back gives the screen's back.
    virtual void SetClip(const SDL_Rect* clip) = 0;

    virtual bool TargetsSupported() const = 0;
    /// A w by h target texture; null (logged) on failure.
    virtual TexturePtr CreateTarget(int w, int h) = 0;
    /// Draw into `target`, or the screen when null; false (logged) on failure.
    virtual bool SetTarget(const Texture* target) = 0;

    /// Uploads a surface (any format); null (logged) on failure.
    virtual TexturePtr CreateTexture(SDL_Surface* surface) = 0;
    /// `source` stretched to w x h as a scaled copy of it would be drawn, unblended; null when it cannot.
    virtual TexturePtr Stretch(const Texture& source, int w, int h) = 0;
    /// A texture's texels as RGBA, rows packed; false when they cannot be read.
    virtual bool ReadTexels(const Texture& texture, std::vector<Uint8>& rgba) = 0;
    /// The current target's pixels; for a window's screen, the logical picture
    /// where the backend keeps one, else the output pixels of the letterboxed area.
    virtual PixelImage ReadPixels() const = 0;

    /// Shows the frame (windowed) or finishes the drawing (headless).
    virtual void Present() = 0;
    /// Rewrites a window event's pointer coordinates to the logical screen,
    /// as SDL's renderer does for its own window. No-op by default.
    virtual void ToLogical(SDL_Event& event) const { (void)event; }
};

} // namespace eng
