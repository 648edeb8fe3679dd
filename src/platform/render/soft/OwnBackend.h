#pragma once
// Our own software renderer (SoftRender) on surfaces this process owns. The
// screen is a surface of the logical size: headless it is the picture; in a
// window it is copied into the window's own surface at Present, scaled to
// fit with black bars, which needs no GL at all (a software GL rasterises
// the same pictures on many threads for several times the CPU).
#include "platform/render/RenderBackend.h"

#include <memory>
#include <optional>

namespace eng {

class OwnBackend final : public RenderBackend {
public:
    /// A w x h screen; `window` (may be null: headless) receives it at Present.
    static std::unique_ptr<OwnBackend> Create(int w, int h, SDL_Window* window);
    ~OwnBackend() override;
    OwnBackend(const OwnBackend&) = delete;
    OwnBackend& operator=(const OwnBackend&) = delete;

    std::string Name() const override { return "own software"; }
    bool OwnPixels() const override { return true; }
    bool Unscaled() const override { return true; }

    void Clear(SDL_Color color) override;
    void FillRects(std::span<const SDL_FRect> rects, SDL_Color color, SDL_BlendMode blend) override;
    void Copy(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod,
              SDL_BlendMode blend) override;
    void Geometry(const Texture& texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                  SDL_BlendMode blend) override;
    void SetClip(const SDL_Rect* clip) override;

    bool TargetsSupported() const override { return true; }
    TexturePtr CreateTarget(int w, int h) override;
    bool SetTarget(const Texture* target) override;

    TexturePtr CreateTexture(SDL_Surface* surface) override;
    TexturePtr Stretch(const Texture& source, int w, int h) override;
    bool ReadTexels(const Texture& texture, std::vector<Uint8>& rgba) override;
    PixelImage ReadPixels() const override;

    void Present() override;
    void ToLogical(SDL_Event& event) const override;

    /// Where the screen lands in the window's surface now (the whole window
    /// less its bars); the screen's own rectangle headless.
    SDL_Rect Placement() const;

private:
    OwnBackend() = default;
    SDL_Surface* Canvas() const { return m_current ? m_current : m_screen; }
    const SDL_Rect* Clip(SDL_Rect& buffer) const;

    SDL_Surface* m_screen = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_current = nullptr;
    // The clip as SDL's renderer keeps it: lifted on a switch to a target,
    // the screen's own given back on the way back.
    std::optional<SDL_Rect> m_clip;
    std::optional<SDL_Rect> m_screenClip;
};

} // namespace eng
