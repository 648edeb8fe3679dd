#pragma once
// SDL's renderer: a window's GPU renderer (scaled to the window by SDL's
// logical size), or SDL's software renderer on a surface of ours, which the
// tests draw beside our own to compare pixels.
#include "platform/render/RenderBackend.h"

#include <memory>

namespace eng {

class SdlBackend final : public RenderBackend {
public:
    /// The first renderer SDL gives `window` (accelerated first when
    /// `preferHardware`, SDL's software one after it when `allowSoftware`),
    /// drawing a w x h logical picture; `vsync` is 0 or SDL_RENDERER_PRESENTVSYNC.
    /// Null on failure (logged when nothing was left to try).
    static std::unique_ptr<SdlBackend> ForWindow(SDL_Window* window, int w, int h, bool preferHardware,
                                                 bool allowSoftware, Uint32 vsync);
    /// SDL's software renderer drawing into a new w x h surface.
    static std::unique_ptr<SdlBackend> Headless(int w, int h);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Whether the renderer is OpenGL rasterised on the CPU (Mesa's llvmpipe
    /// and the like); reads the GL driver's own name.
    bool SoftwareGl() const;
    SDL_Renderer* Raw() const { return m_renderer; }

    std::string Name() const override;
    bool OwnPixels() const override { return false; }
    bool Unscaled() const override { return m_window == nullptr; }

    void Clear(SDL_Color color) override;
    void FillRects(std::span<const SDL_FRect> rects, SDL_Color color, SDL_BlendMode blend) override;
    void Copy(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod,
              SDL_BlendMode blend) override;
    void Geometry(const Texture& texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                  SDL_BlendMode blend) override;
    void SetClip(const SDL_Rect* clip) override;

    bool TargetsSupported() const override;
    TexturePtr CreateTarget(int w, int h) override;
    bool SetTarget(const Texture* target) override;

    TexturePtr CreateTexture(SDL_Surface* surface) override;
    TexturePtr Stretch(const Texture& source, int w, int h) override;
    bool ReadTexels(const Texture& texture, std::vector<Uint8>& rgba) override;
    PixelImage ReadPixels() const override;

    void Present() override;

private:
    SdlBackend() = default;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    int m_width = 0, m_height = 0;
    const Texture* m_target = nullptr;
    // Textures that outlive the renderer see this expire and leave their
    // memory to SDL_DestroyRenderer.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace eng
