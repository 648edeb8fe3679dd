#pragma once
// The drawing device: a letterboxed desktop window, or a headless surface
// for tests and screenshots. Its pixels come from a back end: our own copy of
// SDL's software renderer (SoftRender: the same pixels, faster, no texture
// kept twice) headless and in a window without a real GPU, SDL's renderer in
// a window with one. Every draw call takes pixel coordinates of the current
// target (the screen's logical size, or a render target's own size), x right
// and y down.
#include "platform/render/DrawDefs.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/StretchedCopies.h"
#include "platform/render/Texture.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng {

/// Who draws a window's pixels.
enum class WindowRenderer {
    /// SDL's renderer on a real GPU; our own software renderer where the GPU
    /// is missing or is GL rasterised on the CPU
    Auto,
    /// our own software renderer into the window's surface (no GL)
    Own,
    /// SDL's renderer, whatever it runs on
    Sdl,
};

/// "auto", "own" or "sdl" (any case); nullopt for anything else.
std::optional<WindowRenderer> ParseWindowRenderer(std::string_view name);

class RenderBackend;

struct RenderDeviceDef {
    /// logical size in pixels: the window's first client size, or the headless surface
    int width = 540;
    int height = 1170;
    /// true opens a resizable window; false draws into an off-screen surface (no video needed)
    bool windowed = false;
    /// window title
    std::string title = "Tamblo";
    /// windowed: try a hardware renderer before the software one
    bool preferHardware = true;
    /// windowed: wait for the display's refresh in Present
    bool vsync = true;
    /// windowed: which renderer draws the window
    WindowRenderer renderer = WindowRenderer::Auto;
    /// headless: draw with SDL's own software renderer instead (to compare)
    bool sdlSoftware = false;
};

struct PixelSizeI {
    int w = 0, h = 0;
    constexpr bool operator==(const PixelSizeI&) const = default;
};

class RenderDevice {
public:
    /// Opens the device; null (with an error logged) when SDL refuses.
    static std::unique_ptr<RenderDevice> Create(const RenderDeviceDef& def);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Size in pixels of the current target (the logical screen size when none).
    PixelSizeI PixelSize() const;
    /// Logical size of the screen, whatever the current target.
    PixelSizeI ScreenSize() const { return {m_width, m_height}; }
    bool Headless() const { return m_window == nullptr; }
    /// Whether the device draws with SoftRender rather than an SDL renderer.
    bool OwnPixels() const;
    /// "own software" or SDL's renderer name.
    std::string RendererName() const;
    /// Rewrites a window event's pointer coordinates to the logical screen.
    void ToLogical(SDL_Event& event) const;

    /// Fills the current target; a window's letterbox bars turn black.
    void Clear(Color color);
    /// Shows the frame (windowed); headless devices just finish their drawing.
    void Present();
    /// Limits drawing to a rectangle of the current target; nullopt lifts it.
    void SetClip(std::optional<PixelRect> rect);

    void DrawQuad(const QuadDef& quad);
    /// Draws part of a quad, as a UI image's filled modes do: Vertical crops the
    /// UVs from the start edge, Radial360 sweeps from the origin direction.
    void DrawSpriteFilled(const QuadDef& quad, const FillDef& fill);
    /// Raw triangles; `indices` may be empty (then every three vertices make one).
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices = {}, BlendMode blend = BlendMode::Alpha);
    /// Axis-aligned copy with linear filtering (scaled sprites, text, target copies).
    void DrawImage(const ImageDef& image);

    /// Where DrawQuad(quad) would surely paint every pixel over, whatever lay
    /// under it (pixels of the current target), when that is known; a texture
    /// is known once the quad has been drawn as it stands (headless only), a
    /// solid fill exactly on a device that draws its own pixels.
    std::optional<PixelRect> OpaqueArea(const QuadDef& quad);

    /// Solid rectangle; a radius above 0 rounds its corners (antialiased).
    void DrawRect(const RectDef& rect);
    /// Solid antialiased disc.
    void DrawCircle(const CircleDef& circle);

    /// Whether AcquireTarget can give targets; when not, draw straight to the screen.
    bool TargetsSupported() const;
    /// A w by h target from the pool (sizes below 1 become 1), contents left over
    /// from earlier use: clear or cover it. Null when targets are unsupported.
    RenderTarget* AcquireTarget(int w, int h);
    /// Gives a target back to the pool; the screen becomes current if it was.
    void ReleaseTarget(RenderTarget* target);
    /// Draw into `target`, or the screen when null.
    void SetTarget(RenderTarget* target);
    RenderTarget* CurrentTarget() const { return m_current; }

    /// The current target's pixels. For a window's screen on SDL's renderer
    /// these are output pixels of the letterboxed area (our own renderer keeps
    /// the logical picture); draw into a target for a logical-size copy.
    PixelImage ReadPixels() const;
    /// ReadPixels() written as a PNG file; false (logged) on failure.
    bool SavePng(const std::string& path) const;

    /// Uploads a surface (any format) as a linear-filtered texture; null (logged) on failure.
    TexturePtr CreateTexture(SDL_Surface* surface);
    /// SDL's renderer; null when the device draws its own pixels.
    SDL_Renderer* Raw() const;
    /// Sprites held stretched to their drawn size (headless only).
    const StretchedCopies& Stretched() const { return m_stretched; }
    SDL_Window* Window() const { return m_window; }

private:
    RenderDevice();
    bool OpenWindowed(const RenderDeviceDef& def);
    bool OpenHeadless(const RenderDeviceDef& def);
    void FinishOpen();
    /// The float rectangle an untextured upright quad is filled as; nullopt when it is not one.
    static std::optional<PixelRect> FillRectOf(const QuadDef& quad);
    /// Draws an untextured upright quad as a fill; false when it is not one.
    bool FillUpright(const QuadDef& quad);
    /// Draws an upright quad of a whole texture from a copy stretched ahead,
    /// as the software renderer would draw it; false when that is not certain.
    bool CopyStretchedAhead(const QuadDef& quad);
    /// The size CopyStretchedAhead would stretch the quad's texture to; nullopt when it would not.
    std::optional<PixelSizeI> StretchSize(const QuadDef& quad) const;
    /// Texels in from the edges past which `copy` is wholly opaque; -1 when not within a few.
    int OpaqueInsetOf(const Texture& copy);
    const Texture* Disc(float diameter);
    const Texture* White();
    void DrawRoundedRect(const RectDef& rect);

    SDL_Window* m_window = nullptr;
    bool m_videoInitialised = false;
    std::unique_ptr<RenderBackend> m_backend;
    SDL_Renderer* m_renderer = nullptr;
    int m_width = 0;
    int m_height = 0;
    RenderTarget* m_current = nullptr;
    std::vector<std::unique_ptr<RenderTarget>> m_targets;
    unsigned m_releaseCount = 0;
    std::vector<TexturePtr> m_discs;
    TexturePtr m_white;
    bool m_clipped = false;
    // A screen of the game holds under 5 MiB of them (the map, its backdrop
    // 2.5 MiB); past the budget sprites are drawn as before.
    StretchedCopies m_stretched{6u << 20};
};

} // namespace eng
