/*
 * Draws quads, images, rectangles, discs and triangles into the screen or a pooled render target,
 * over one of two back ends: an SDL renderer, or SoftRender working directly on surfaces. Which
 * one runs is settled while opening, and each drawing call branches on m_soft. Quads try two
 * quicker routes, a plain fill and a copy stretched beforehand, before they become triangles.
 * Targets are acquired, set, drawn into and released, and the device keeps some for reuse. SDL
 * textures carry a token that tells them whether the renderer still exists.
 */
#include "platform/render/RenderDevice.h"

#include "platform/Log.h"
#include "platform/render/SoftRender.h"
#include "platform/render/SpriteFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

// Notes.
// - Everything goes through SDL_RenderGeometry or SDL_RenderCopyF so the same
//   code runs on the GPU renderers and on the software one; headless, the
//   same calls go to SoftRender, which draws what the software one draws.
// - The software renderer samples triangles nearest-neighbour; axis-aligned
//   copies (DrawImage) are filtered linearly on every renderer, which is why
//   scaled copies of targets and the antialiased disc go through DrawImage.
// - Discs are rasterised once per power-of-two size and drawn at most 2x
//   smaller, so their soft edge survives the linear downscale.

namespace eng {
namespace {

// Counts unused targets only; those handed out are not limited by it.
constexpr size_t kMaxFreeTargets = 6;

// Clamps before scaling, so out-of-range colours saturate instead of wrapping round in the byte;
// 0.5 becomes 127.5 and rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Copy: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
    }
}

std::string SdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

// The formats SDL's software renderer keeps textures in, in its order.
constexpr Uint32 kSoftFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                                   SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_BGR888,
                                   SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_RGB555};

// The format SDL_CreateTextureFromSurface picks on the software renderer:
// the surface's own when it keeps that, else the first with alpha or not.
Uint32 SoftTextureFormat(const SDL_Surface* surface) {
    // A surface already in a listed format keeps it. RGB24 is not listed and has no alpha, so it
    // becomes RGB888, the first listed format without alpha; with a colour key it would become
    // ARGB8888.
    for (Uint32 f : kSoftFormats)
        if (f == surface->format->format) return f;
    const bool alpha = surface->format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(surface));
    for (Uint32 f : kSoftFormats)
        if ((SDL_ISPIXELFORMAT_ALPHA(f) != 0) == alpha) return f;
    return kSoftFormats[0];
}

// The caller owns the surface. A failure is logged here, so callers just pass the null on.
SDL_Surface* NewSurface(int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) Log::Error(SdlError("RenderDevice: surface " + std::to_string(w) + "x" + std::to_string(h)));
    return s;
}

SoftRender::Paint PaintOf(SDL_Color mod, BlendMode blend) { return {mod, ToSdl(blend)}; }

} // namespace

// Returns null on any failure. The device object exists before anything is opened, so a step that
// fails halfway leaves the cleanup of the earlier steps to the destructor.
std::unique_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceDef& def) {
    if (def.width <= 0 || def.height <= 0) {
        Log::Error("RenderDevice: size " + std::to_string(def.width) + "x" + std::to_string(def.height) +
                   " is not drawable");
        return nullptr;
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->m_width = def.width;
    device->m_height = def.height;
    const bool ok = def.windowed ? device->OpenWindowed(def) : device->OpenHeadless(def);
    if (!ok) return nullptr;
    device->FinishOpen();
    return device;
}

bool RenderDevice::OpenWindowed(const RenderDeviceDef& def) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(SdlError("RenderDevice: video start failed"));
        return false;
    }
    // Set as soon as the subsystem is up, so the destructor shuts it down even when the window or
    // renderer then fails.
    m_videoInitialised = true;
    m_window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                def.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::Error(SdlError("RenderDevice: window creation failed"));
        return false;
    }
    const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (def.preferHardware)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    // Reached with no renderer either because hardware was not wanted or because it could not be
    // had; only the second case is worth a warning.
    if (!m_renderer) {
        if (def.preferHardware) Log::Warning(SdlError("RenderDevice: no hardware renderer, using software"));
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        Log::Error(SdlError("RenderDevice: renderer creation failed"));
        return false;
    }
    // Drawing keeps using def.width by def.height coordinates after a resize; SDL scales them to
    // the window and adds bars where the shape differs. PixelSize goes on reporting the logical
    // size.
    SDL_RenderSetLogicalSize(m_renderer, def.width, def.height);
    return true;
}

bool RenderDevice::OpenHeadless(const RenderDeviceDef& def) {
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, def.width, def.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface) {
        Log::Error(SdlError("RenderDevice: surface creation failed"));
        return false;
    }
    // With m_soft set there is no SDL renderer at all, so code that uses m_renderer has to come
    // after an m_soft branch or a null check.
    m_soft = !def.sdlSoftware;
    if (m_soft) return true;
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        Log::Error(SdlError("RenderDevice: software renderer creation failed"));
        return false;
    }
    return true;
}

void RenderDevice::FinishOpen() {
    // The token must exist before the first texture is created, because each SDL texture is given
    // it at construction.
    m_alive = std::make_shared<int>(0);
    SDL_RendererInfo info{};
    if (m_renderer) SDL_GetRendererInfo(m_renderer, &info);
    else info.name = "own software";
    Log::Info("RenderDevice", std::string("renderer ") + (info.name ? info.name : "?") + ", " +
                                  std::to_string(m_width) + "x" + std::to_string(m_height) +
                                  (m_window ? " window" : " headless"));
}

// Teardown order matters. The device's own textures go first, while the renderer can still destroy
// them; then the token expires, then the renderer goes. The surface and the window follow, because
// a renderer may still be drawing on them.
RenderDevice::~RenderDevice() {
    m_stretched.Clear();
    m_discs.clear();
    m_white.reset();
    m_targets.clear();
    // Textures still held elsewhere see the token expire and leave their
    // memory to SDL_DestroyRenderer.
    m_alive.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size drawing coordinates refer to: the current target's, or the logical screen size when no
// target is set.
PixelSizeI RenderDevice::PixelSize() const {
    if (m_current) return {m_current->Width(), m_current->Height()};
    return {m_width, m_height};
}

// The surface SoftRender draws into. Meant for the m_soft paths, where a target's texture has
// pixels of its own.
SDL_Surface* RenderDevice::Canvas() const {
    return m_current ? m_current->m_texture->Pixels() : m_surface;
}

// Null means unclipped. Otherwise the result points into the caller's `buffer`, which therefore
// has to live until the drawing call returns.
const SDL_Rect* RenderDevice::SoftClip(SDL_Rect& buffer) const {
    if (!m_softClip) return nullptr;
    buffer = {m_softClip->x, m_softClip->y, m_softClip->w, m_softClip->h};
    return &buffer;
}

void RenderDevice::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    if (m_soft) {
        SoftRender::Clear(Canvas(), c);
        return;
    }
    if (m_window && !m_current) {
        // RenderClear ignores the logical viewport: black bars, then the colour.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        // Without this the fill would use the blend mode of the last shape drawn, and a
        // translucent clear colour would mix with the black instead of replacing it.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        const SDL_Rect all{0, 0, m_width, m_height};
        SDL_RenderFillRect(m_renderer, &all);
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

// SDL queues drawing commands, so without a window the flush is what brings them to the surface.
// The end of the frame is passed to the stretched copies in each mode, including m_soft, which has
// nothing to present.
void RenderDevice::Present() {
    if (m_window) SDL_RenderPresent(m_renderer);
    else if (m_renderer) SDL_RenderFlush(m_renderer);
    m_stretched.EndFrame();
}

void RenderDevice::SetClip(std::optional<PixelRect> rect) {
    // Kept for both back ends, because StretchSize and OpaqueArea step aside while a clip is set.
    m_clipped = rect.has_value();
    if (!rect) {
        if (m_soft) m_softClip.reset();
        else SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // Rounds outwards so a partly covered pixel stays inside the clip: x 1.5 and width 2 give
    // columns 1 to 3, a width of 3. A negative size becomes an empty clip.
    const int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::ceil(rect->x + rect->w)), y1 = static_cast<int>(std::ceil(rect->y + rect->h));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (m_soft) m_softClip = ClipRect{r.x, r.y, r.w, r.h};
    else SDL_RenderSetClipRect(m_renderer, &r);
}

// SDL keeps the mode on the texture, or on the renderer for plain fills, from one call to the
// next, so drawing code sets it each time.
void RenderDevice::ApplyBlend(const Texture* texture, BlendMode blend) {
    if (texture) SDL_SetTextureBlendMode(texture->Raw(), ToSdl(blend));
    else SDL_SetRenderDrawBlendMode(m_renderer, ToSdl(blend));
}

// An untextured quad that is an upright rectangle is a fill: the renderer
// puts a float rectangle on the same pixels as the two triangles through the
// white texel (the game's pictures compare byte for byte), an order of
// magnitude faster on the software renderer, and an opaque one needs no
// blending at all.
std::optional<PixelRect> RenderDevice::FillRectOf(const QuadDef& quad) {
    // Returns the rectangle a quad covers when it can be drawn as a plain fill, else nothing.
    // OpaqueArea asks the same question, so both agree on which quads are fills.
    if (quad.texture || quad.blend == BlendMode::Additive) return std::nullopt;
    const auto& p = quad.corners;
    // Corners may run along the top edge first or down the side first. The comparison is exact: a
    // quad rotated by the smallest amount goes to the triangles.
    const bool upright = (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
                         (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
    if (!upright) return std::nullopt;
    // Corners 0 and 2 are opposite, so their minimum and maximum give the extent for mirrored
    // quads as well.
    const float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    const float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    // Slivers under a pixel wide are left to the triangles: a fill makes them a pixel wide.
    if (!(x1 - x0 >= 1) || !(y1 - y0 >= 1)) return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Draws the quad as a fill if it is one; false means nothing was drawn and DrawQuad must go on.
// The tint is the whole colour here, as it would be over a white texel.
bool RenderDevice::FillUpright(const QuadDef& quad) {
    const auto rect = FillRectOf(quad);
    if (!rect) return false;
    const SDL_Color c = ToSdl(quad.tint);
    // At full alpha blending gives the source colour anyway, so the pixels can simply be stored.
    const bool opaque = c.a == 255 || quad.blend == BlendMode::Copy;
    const SDL_FRect r{rect->x, rect->y, rect->w, rect->h};
    if (m_soft) {
        SDL_Rect clip;
        SoftRender::FillRects(Canvas(), SoftClip(clip), std::span(&r, 1), c,
                              opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(m_renderer, &r);
    return true;
}

// The software renderer draws two triangles that make an upright rectangle
// of one colour as a copy of the texture, scaled with linear filtering: each
// time it stretches the texture into a new surface of the drawn size and
// blends that on. Stretching once and copying the result one to one runs the
// same stretch and the same blend, so the pixels are the same. Kept to where
// nothing else can differ: headless (no logical scaling), no clip (a clip
// crops a scaled copy before stretching), a whole static texture, unflipped.
std::optional<PixelSizeI> RenderDevice::StretchSize(const QuadDef& quad) const {
    // Returns the pixel size to stretch the texture to, or nothing when the quad does not qualify.
    // m_surface exists only when headless, so this test also rules out windows.
    if (!m_surface || m_clipped || !quad.texture) return std::nullopt;
    const PixelRect& uv = quad.uv;
    if (uv.x != 0 || uv.y != 0 || uv.w != 1 || uv.h != 1) return std::nullopt;
    const auto& p = quad.corners;
    if (!(p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x)) return std::nullopt;
    // Left to right and top to bottom only; a mirrored quad has its corners the other way round
    // and fails here.
    if (!(p[0].x < p[1].x && p[0].y < p[3].y)) return std::nullopt;
    // The copy's size as the renderer takes it: width and height truncated.
    const float fw = p[2].x - p[0].x, fh = p[2].y - p[0].y;
    // Checked before the conversion to int, and written as a negation so that NaN fails too.
    if (!(fw < 65535 && fh < 65535)) return std::nullopt;
    // A quad 40.7 wide gives 40. At the texture's own size there is nothing to stretch, so the
    // next line turns it away.
    const int w = static_cast<int>(fw), h = static_cast<int>(fh);
    if (w < 1 || h < 1 || (w == quad.texture->Width() && h == quad.texture->Height())) return std::nullopt;
    return PixelSizeI{w, h};
}

// Draws from a held copy already at the drawn size, making it on first use. Each false leaves the
// picture untouched, so DrawQuad can fall back to the triangles.
bool RenderDevice::CopyStretchedAhead(const QuadDef& quad) {
    const auto size = StretchSize(quad);
    if (!size) return false;
    const auto [w, h] = *size;
    const Texture& source = *quad.texture;
    const Texture* copy = m_stretched.Find(source, w, h);
    if (!copy) {
        // Asked before stretching, so no work goes into a copy the cache would not take.
        if (!m_stretched.Fits(w, h)) return false;
        TexturePtr made = StretchAhead(source, w, h);
        if (!made) return false;
        // The raw pointer is taken before the move below empties `made`.
        copy = made.get();
        m_stretched.Add(source, std::move(made));
    }
    const SDL_Color c = ToSdl(quad.tint);
    // The size is the truncated one, not the quad's, so texels land one to one; the fractional
    // corner is left for the renderer to place.
    const SDL_FRect dst{quad.corners[0].x, quad.corners[0].y, static_cast<float>(w), static_cast<float>(h)};
    if (m_soft) {
        SDL_Rect clip;
        SoftRender::Copy(copy->Pixels(), nullptr, Canvas(), SoftClip(clip), &dst, PaintOf(c, quad.blend));
        return true;
    }
    // One copy serves quads of different tints and blends, so all three settings are written
    // before each draw.
    SDL_SetTextureColorMod(copy->Raw(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(copy->Raw(), c.a);
    SDL_SetTextureBlendMode(copy->Raw(), ToSdl(quad.blend));
    SDL_RenderCopyF(m_renderer, copy->Raw(), nullptr, &dst);
    return true;
}

// A copy's texel of full alpha, blended on at full alpha, replaces what is
// under it exactly (tint or not), so the opaque middle of a held copy hides
// what was drawn before it. The inset is read back from the copy once.
std::optional<PixelRect> RenderDevice::OpaqueArea(const QuadDef& quad) {
    // Returns an area that the quad is sure to cover completely, or nothing when that cannot be
    // told. It draws nothing and makes no copies: a textured quad gets an answer only once
    // CopyStretchedAhead has stored its copy.
    if (!quad.texture) {
        // An opaque fill of our own pixels covers the whole pixels SoftRender
        // fills: the corner and size truncated, unclipped.
        const auto rect = FillRectOf(quad);
        // A fill hides what is below only if it replaces it, by full alpha or by copying.
        if (!m_soft || m_clipped || !rect || (ToSdl(quad.tint).a != 255 && quad.blend != BlendMode::Copy))
            return std::nullopt;
        // A fill at x 2.7 with width 5.9 covers columns 2 to 6: the corner becomes 2 and the width
        // 5.
        const int x = static_cast<int>(rect->x), y = static_cast<int>(rect->y);
        const int w = std::max(static_cast<int>(rect->w), 1), h = std::max(static_cast<int>(rect->h), 1);
        return PixelRect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    }
    if (quad.blend != BlendMode::Alpha || ToSdl(quad.tint).a != 255) return std::nullopt;
    const auto size = StretchSize(quad);
    if (!size) return std::nullopt;
    const auto [w, h] = *size;
    const Texture* copy = m_stretched.Find(*quad.texture, w, h);
    if (!copy) return std::nullopt;
    // The stored inset may be -1, meaning not opaque enough. That is an answer as well, so the
    // pixels are not read a second time.
    std::optional<int> inset = m_stretched.OpaqueInset(*quad.texture, w, h);
    if (!inset) {
        inset = OpaqueInsetOf(*copy);
        m_stretched.SetOpaqueInset(*quad.texture, w, h, *inset);
    }
    // Insets from both sides must leave something in the middle: a copy 6 wide with inset 3 has no
    // opaque area.
    if (*inset < 0 || 2 * *inset >= w || 2 * *inset >= h) return std::nullopt;
    // Placed as the renderer places the copy: its corner truncated to a pixel.
    const float x = static_cast<float>(static_cast<int>(quad.corners[0].x) + *inset);
    const float y = static_cast<float>(static_cast<int>(quad.corners[0].y) + *inset);
    // A 40x30 copy with inset 3, drawn at (10.6, 20), gives the corner (13, 23) and the size
    // 34x24.
    return PixelRect{x, y, static_cast<float>(w - 2 * *inset), static_cast<float>(h - 2 * *inset)};
}

// Finds how many pixels to trim from each edge so that what remains has full alpha. Returns -1
// when that is more than kMaxInset or when the pixels cannot be read, so callers treat both alike.
int RenderDevice::OpaqueInsetOf(const Texture& copy) {
    constexpr int kMaxInset = 8;
    std::vector<Uint8> rgba(static_cast<size_t>(copy.Width()) * copy.Height() * 4);
    bool read = false;
    if (SDL_Surface* s = copy.Pixels()) {
        read = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32,
                                 rgba.data(), copy.Width() * 4) == 0;
    } else {
        // Reading back needs the copy as render target, which works because StretchAhead creates
        // it with target access. SDL is called directly and the old target restored, so m_current
        // stays true throughout.
        SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
        read = SDL_SetRenderTarget(m_renderer, copy.Raw()) == 0 &&
               SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), copy.Width() * 4) == 0;
        SDL_SetRenderTarget(m_renderer, before);
    }
    if (!read) return -1;
    // Every texel short of full alpha must lie within the inset of an edge.
    int inset = 0;
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) {
            // Byte 3 of each RGBA32 pixel is alpha.
            if (rgba[(static_cast<size_t>(y) * copy.Width() + x) * 4 + 3] == 255) continue;
            // The distance to the nearest edge plus one: a translucent texel at (0, 5) asks for an
            // inset of 1, one at (2, 7) for 3. The largest wins.
            inset = std::max(inset, 1 + std::min({x, y, copy.Width() - 1 - x, copy.Height() - 1 - y}));
            if (inset > kMaxInset) return -1;
        }
    return inset;
}

// Makes a copy of the source at w by h in the source's own format, or null. The tint and blend of
// the eventual draw are kept out, so one copy can serve them all.
TexturePtr RenderDevice::StretchAhead(const Texture& source, int w, int h) {
    if (SDL_Surface* src = source.Pixels()) {
        // Unblended and untinted, stretched straight into the copy.
        SDL_Surface* made = NewSurface(w, h, src->format->format);
        if (!made) return nullptr;
        const SDL_FRect all{0, 0, static_cast<float>(w), static_cast<float>(h)};
        SoftRender::Copy(src, nullptr, made, nullptr, &all, {{255, 255, 255, 255}, SDL_BLENDMODE_NONE});
        return std::make_shared<Texture>(made);
    }
    Uint32 format = 0;
    int access = 0;
    // A texture with streaming or target access can change after it was stretched, which would
    // leave the copy out of date.
    if (SDL_QueryTexture(source.Raw(), &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STATIC)
        return nullptr;
    SDL_Texture* raw = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!raw) return nullptr;
    // Wrapped before the stretch, so a failure further down releases the raw texture along with
    // `copy`.
    auto copy = std::make_shared<Texture>(raw, w, h, m_alive);
    // In the texture's own format, unblended and untinted, the renderer
    // stretches it straight into the copy, as it does into its own surface.
    SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
    // These settings stay on the source. DrawTriangles and DrawImage set their own before using a
    // texture, so nothing is restored.
    SDL_SetTextureBlendMode(source.Raw(), SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.Raw(), 255, 255, 255);
    SDL_SetTextureAlphaMod(source.Raw(), 255);
    // The copy runs only if the target was set; otherwise it would land in whatever is being drawn
    // at the moment.
    const bool ok = SDL_SetRenderTarget(m_renderer, raw) == 0 && SDL_RenderCopy(m_renderer, source.Raw(), nullptr, nullptr) == 0;
    SDL_SetRenderTarget(m_renderer, before);
    return ok ? copy : nullptr;
}

// Tries the quick routes first and otherwise splits the quad along the diagonal from corner 0 to
// corner 2. The corners take the texture's top left, top right, bottom right and bottom left, in
// that order.
void RenderDevice::DrawQuad(const QuadDef& quad) {
    if (FillUpright(quad) || CopyStretchedAhead(quad)) return;
    const PixelRect& uv = quad.uv;
    const Vertex v[4] = {
        {quad.corners[0], quad.tint, {uv.x, uv.y}},
        {quad.corners[1], quad.tint, {uv.x + uv.w, uv.y}},
        {quad.corners[2], quad.tint, {uv.x + uv.w, uv.y + uv.h}},
        {quad.corners[3], quad.tint, {uv.x, uv.y + uv.h}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(quad.texture, v, kIndices, quad.blend);
}

// One white pixel for solid shapes, made on first use. A failure is not remembered, so the next
// call tries again.
const Texture* RenderDevice::White() {
    if (m_white) return m_white.get();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    m_white = CreateTexture(s);
    SDL_FreeSurface(s);
    return m_white.get();
}

void RenderDevice::DrawSpriteFilled(const QuadDef& quad, const FillDef& fill) {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    SpriteFill::Build(quad, fill, vertices, indices);
    // The check is needed: DrawTriangles passes an empty index list to SDL as null, and SDL then
    // takes the vertices three by three as they come.
    if (!indices.empty()) DrawTriangles(quad.texture, vertices, indices, quad.blend);
}

// The common end of quads, partly filled sprites and free shapes. Colour comes from the vertices
// alone; the blend mode applies to the whole batch.
void RenderDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices, BlendMode blend) {
    if (vertices.empty()) return;
    // Solid shapes go through a white texel too: untextured geometry on the
    // software renderer ignores the blend mode.
    if (!texture) texture = White();
    std::vector<SDL_Vertex> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i] = {{v.pos.x, v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    if (m_soft) {
        // Without even the white texel SoftRender has no pixels to sample, so nothing is drawn.
        if (!texture) return;
        SDL_Rect clip;
        SoftRender::Geometry(texture->Pixels(), Canvas(), SoftClip(clip), out, indices,
                             PaintOf({255, 255, 255, 255}, blend));
        return;
    }
    if (texture) {
        // DrawImage leaves its tint on the texture, so it is put back to neutral here.
        SDL_SetTextureColorMod(texture->Raw(), 255, 255, 255);
        SDL_SetTextureAlphaMod(texture->Raw(), 255);
    }
    ApplyBlend(texture, blend);
    SDL_RenderGeometry(m_renderer, texture ? texture->Raw() : nullptr, out.data(), static_cast<int>(out.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

// Draws an upright part of a texture. The uv fractions are rounded to whole texels: 0.5 of a
// texture 64 wide is 32. A part that rounds to nothing is skipped.
void RenderDevice::DrawImage(const ImageDef& image) {
    if (!image.texture) return;
    const Texture& t = *image.texture;
    const SDL_Rect src{static_cast<int>(std::lround(image.uv.x * t.Width())),
                       static_cast<int>(std::lround(image.uv.y * t.Height())),
                       static_cast<int>(std::lround(image.uv.w * t.Width())),
                       static_cast<int>(std::lround(image.uv.h * t.Height()))};
    if (src.w <= 0 || src.h <= 0) return;
    // A destination size of 0 or less means the size of the source part, one pixel a texel; width
    // and height are decided separately.
    const float w = image.dest.w > 0 ? image.dest.w : static_cast<float>(src.w);
    const float h = image.dest.h > 0 ? image.dest.h : static_cast<float>(src.h);
    const SDL_FRect dst{image.dest.x, image.dest.y, w, h};
    const SDL_Color c = ToSdl(image.tint);
    if (m_soft) {
        SDL_Rect clip;
        SoftRender::Copy(t.Pixels(), &src, Canvas(), SoftClip(clip), &dst, PaintOf(c, image.blend));
        return;
    }
    SDL_SetTextureColorMod(t.Raw(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.Raw(), c.a);
    ApplyBlend(&t, image.blend);
    SDL_RenderCopyF(m_renderer, t.Raw(), &src, &dst);
}

void RenderDevice::DrawRect(const RectDef& rect) {
    if (rect.rect.w <= 0 || rect.rect.h <= 0) return;
    // From 0.5 on the radius rounds to at least one pixel; below that there is no corner to draw.
    if (rect.radius >= 0.5f) {
        DrawRoundedRect(rect);
        return;
    }
    const SDL_Color c = ToSdl(rect.color);
    const SDL_FRect r{rect.rect.x, rect.rect.y, rect.rect.w, rect.rect.h};
    if (m_soft) {
        SDL_Rect clip;
        SoftRender::FillRects(Canvas(), SoftClip(clip), std::span(&r, 1), c, ToSdl(rect.blend));
        return;
    }
    ApplyBlend(nullptr, rect.blend);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(m_renderer, &r);
}

void RenderDevice::DrawRoundedRect(const RectDef& def) {
    // Whole pixels, so the nine pieces neither overlap (a seam under alpha)
    // nor leave gaps.
    const int x0 = static_cast<int>(std::lround(def.rect.x)), y0 = static_cast<int>(std::lround(def.rect.y));
    const int x1 = static_cast<int>(std::lround(def.rect.x + def.rect.w));
    const int y1 = static_cast<int>(std::lround(def.rect.y + def.rect.h));
    // The radius is held to half the shorter side so opposite corners cannot overlap: 100x20 with
    // radius 16 gets 10.
    const int r = std::min({static_cast<int>(std::lround(def.radius)), (x1 - x0) / 2, (y1 - y0) / 2});
    // A side only one pixel long halves to 0, so even a large radius can end here.
    if (r <= 0) {
        DrawRect({.rect = def.rect, .color = def.color, .blend = def.blend});
        return;
    }
    const SDL_Color c = ToSdl(def.color);
    // A full-height middle and two side strips that leave the r by r corners free. For 100x20 at
    // radius 4 these are 92x20 and twice 4x12. No pixel belongs to two pieces, so translucent
    // colours stay even.
    const SDL_Rect bands[3] = {
        {x0 + r, y0, x1 - x0 - 2 * r, y1 - y0},
        {x0, y0 + r, r, y1 - y0 - 2 * r},
        {x1 - r, y0 + r, r, y1 - y0 - 2 * r},
    };
    if (m_soft) {
        SDL_FRect f[3];
        for (int i = 0; i < 3; ++i)
            f[i] = {static_cast<float>(bands[i].x), static_cast<float>(bands[i].y), static_cast<float>(bands[i].w),
                    static_cast<float>(bands[i].h)};
        SDL_Rect clip;
        SoftRender::FillRects(Canvas(), SoftClip(clip), f, c, ToSdl(def.blend));
    } else {
        ApplyBlend(nullptr, def.blend);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRects(m_renderer, bands, 3);
    }

    // Each corner is a quarter of one disc of diameter 2r, scaled to r by r. For r 10 that is the
    // 32 pixel disc, with quarters of 16 texels drawn at 10.
    const Texture* disc = Disc(2.f * r);
    if (!disc) return;
    auto corner = [&](float px, float py, float u, float v) {
        DrawImage({.texture = disc,
                   .dest = {px, py, static_cast<float>(r), static_cast<float>(r)},
                   .uv = {u, v, 0.5f, 0.5f},
                   .tint = def.color,
                   .blend = def.blend});
    };
    // Clockwise from the top left; the u and v offsets pick the quarter of the disc that curves
    // the same way.
    corner(static_cast<float>(x0), static_cast<float>(y0), 0, 0);
    corner(static_cast<float>(x1 - r), static_cast<float>(y0), 0.5f, 0);
    corner(static_cast<float>(x1 - r), static_cast<float>(y1 - r), 0.5f, 0.5f);
    corner(static_cast<float>(x0), static_cast<float>(y1 - r), 0, 0.5f);
}

// The centre and radius may be fractional: the disc is scaled into the box around them without
// rounding here.
void RenderDevice::DrawCircle(const CircleDef& circle) {
    if (circle.radius <= 0) return;
    const Texture* disc = Disc(2.f * circle.radius);
    if (!disc) return;
    const float d = 2.f * circle.radius;
    DrawImage({.texture = disc,
               .dest = {circle.center.x - circle.radius, circle.center.y - circle.radius, d, d},
               .tint = circle.color,
               .blend = circle.blend});
}

// Returns the white disc texture to scale for this diameter, made on first use and owned by
// m_discs. Sizes double from 16: a diameter of 20 takes 32. The last level is 1024, and larger
// circles are scaled up from it.
const Texture* RenderDevice::Disc(float diameter) {
    int level = 0;
    while (level < 6 && (16 << level) < diameter) ++level;
    // Levels skipped over stay null until they are asked for.
    if (m_discs.size() <= static_cast<size_t>(level)) m_discs.resize(level + 1);
    if (m_discs[level]) return m_discs[level].get();

    const int size = 16 << level;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(SdlError("RenderDevice: disc surface"));
        return nullptr;
    }
    const float radius = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond size * 4 bytes.
        auto* row = reinterpret_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres, hence the half. In the 16 pixel disc, pixel (0, 7) lies
            // 7.52 from the middle, so its coverage is 0.98 and its alpha 251.
            const float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            // One pixel of falloff at the rim: coverage of the pixel centre.
            const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
            // White even where the alpha is 0: linear filtering mixes neighbouring texels, and
            // dark ones outside the rim would show as a grey edge. The tint supplies the colour.
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = Channel(coverage);
        }
    }
    m_discs[level] = CreateTexture(s);
    SDL_FreeSurface(s);
    return m_discs[level].get();
}

bool RenderDevice::TargetsSupported() const {
    return m_soft || SDL_RenderTargetSupported(m_renderer) == SDL_TRUE;
}

// Hands out a target of exactly this size, reusing a free one if there is one. It is not cleared,
// so a reused target still holds its last picture. The device keeps ownership; the caller gives it
// back through ReleaseTarget. Null when targets are unsupported or cannot be created.
RenderTarget* RenderDevice::AcquireTarget(int w, int h) {
    if (!TargetsSupported()) return nullptr;
    // Sizes of 0 or less become 1, so a collapsed area still gets a target that can be created.
    w = std::max(1, w);
    h = std::max(1, h);
    for (auto& t : m_targets) {
        if (!t->m_inUse && t->Width() == w && t->Height() == h) {
            t->m_inUse = true;
            return t.get();
        }
    }
    if (m_soft) {
        SDL_Surface* pixels = NewSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) return nullptr;
        m_targets.push_back(std::make_unique<RenderTarget>(std::make_shared<Texture>(pixels)));
        m_targets.back()->m_inUse = true;
        return m_targets.back().get();
    }
    SDL_Texture* raw = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!raw) {
        Log::Error(SdlError("RenderDevice: render target " + std::to_string(w) + "x" + std::to_string(h)));
        return nullptr;
    }
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    m_targets.push_back(std::make_unique<RenderTarget>(std::make_shared<Texture>(raw, w, h, m_alive)));
    m_targets.back()->m_inUse = true;
    return m_targets.back().get();
}

// Returns a target to the pool. The caller must not use the pointer afterwards, since this or a
// later release may destroy the target.
void RenderDevice::ReleaseTarget(RenderTarget* target) {
    if (!target) return;
    auto it = std::find_if(m_targets.begin(), m_targets.end(), [&](auto& t) { return t.get() == target; });
    // Catches a pointer from elsewhere as well as a second release. The pointer is compared with
    // the pool before it is followed, so an already destroyed target is refused without being
    // read.
    if (it == m_targets.end() || !(*it)->m_inUse) {
        Log::Error("RenderDevice: released a target that is not out of the pool");
        return;
    }
    // Unbound before it is marked free, so drawing goes back to the screen and m_current does not
    // point at a target that may be erased below.
    if (m_current == target) SetTarget(nullptr);
    target->m_inUse = false;
    // A running number rather than a time: the smallest among the free targets is the one released
    // longest ago.
    target->m_releasedAt = ++m_releaseCount;

    // Keep a few spare targets for the next frame; drop the longest unused.
    size_t spare = std::count_if(m_targets.begin(), m_targets.end(), [](auto& t) { return !t->m_inUse; });
    // With 7 free targets one is erased. The one just released has the highest number, so it is
    // the last to go.
    while (spare > kMaxFreeTargets) {
        auto oldest = m_targets.end();
        for (auto i = m_targets.begin(); i != m_targets.end(); ++i)
            if (!(*i)->m_inUse && (oldest == m_targets.end() || (*i)->m_releasedAt < (*oldest)->m_releasedAt)) oldest = i;
        m_targets.erase(oldest);
        --spare;
    }
}

// Directs drawing into `target`, or to the screen when null. The target has to be out of the pool
// at the time.
void RenderDevice::SetTarget(RenderTarget* target) {
    if (target && !target->m_inUse) {
        Log::Error("RenderDevice: drawing into a target given back to the pool; using the screen");
        target = nullptr;
    }
    if (m_soft) {
        // Setting the same target again must change nothing, or the clip in force would be lost.
        if (target == m_current) return;
        // The screen's clip is saved only when leaving the screen. Going from one target to
        // another keeps the saved one, and coming back restores it; a target starts unclipped.
        if (target && !m_current) m_screenClip = m_softClip;
        m_softClip = target ? std::nullopt : m_screenClip;
        m_current = target;
        return;
    }
    if (SDL_SetRenderTarget(m_renderer, target ? target->m_texture->Raw() : nullptr) != 0) {
        Log::Error(SdlError("RenderDevice: set target"));
        // m_current is left alone on failure, so it still names the target that was set before.
        return;
    }
    m_current = target;
}

// Reads the current target or the screen as RGBA, rows packed without padding as PixelImage
// requires. An empty image means failure.
PixelImage RenderDevice::ReadPixels() const {
    if (m_soft) {
        SDL_Surface* s = Canvas();
        std::vector<Uint8> rgba(static_cast<size_t>(s->w) * s->h * 4);
        if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                              s->w * 4) != 0) {
            Log::Error(SdlError("RenderDevice: reading pixels failed"));
            return {};
        }
        return PixelImage(s->w, s->h, std::move(rgba));
    }
    int outW = 0, outH = 0;
    if (m_current) {
        outW = m_current->Width();
        outH = m_current->Height();
    } else if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0) {
        Log::Error(SdlError("RenderDevice: output size"));
        return {};
    }
    // SDL reads the viewport, which a letterboxed window shrinks; the buffer
    // is sized for the whole output so it can never be overrun.
    int w = outW, h = outH;
    if (!m_current && m_window) {
        SDL_Rect vp{};
        float sx = 1, sy = 1;
        SDL_RenderGetViewport(m_renderer, &vp);
        SDL_RenderGetScale(m_renderer, &sx, &sy);
        // The viewport is in logical units, so the scale turns it into output pixels. An 800x600
        // picture in a 1000x600 output gives 800x600, without the bars.
        w = std::min(outW, static_cast<int>(std::floor(vp.w * sx)));
        h = std::min(outH, static_cast<int>(std::floor(vp.h * sy)));
    }
    std::vector<Uint8> full(static_cast<size_t>(outW) * outH * 4);
    if (full.empty() || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, full.data(), outW * 4) != 0) {
        Log::Error(SdlError("RenderDevice: reading pixels failed"));
        return {};
    }
    if (w == outW && h == outH) return PixelImage(w, h, std::move(full));
    // The rows in `full` are outW pixels apart; the first w of each are moved together, as
    // PixelImage refuses a byte count that does not match its size.
    std::vector<Uint8> cropped(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(full.begin() + static_cast<size_t>(y) * outW * 4, w * 4, cropped.begin() + static_cast<size_t>(y) * w * 4);
    return PixelImage(w, h, std::move(cropped));
}

bool RenderDevice::SavePng(const std::string& path) const {
    const PixelImage image = ReadPixels();
    // An empty image has been logged by ReadPixels already, so it is not passed on to be logged
    // again.
    return !image.Empty() && image.SavePng(path);
}

// Makes a texture from a copy of the surface's pixels. The surface stays the caller's to free,
// also on failure, as White and Disc do right after the call.
TexturePtr RenderDevice::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (m_soft) {
        SDL_Surface* pixels = NewSurface(surface->w, surface->h, SoftTextureFormat(surface));
        if (!pixels) return nullptr;
        // Unlocking below depends on this flag, so a surface that needed no lock, or whose lock
        // failed, is not unlocked.
        const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
        const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                                surface->pitch, pixels->format->format, pixels->pixels, pixels->pitch);
        if (locked) SDL_UnlockSurface(surface);
        if (converted != 0) {
            Log::Error(SdlError("RenderDevice: texture upload failed"));
            // No Texture holds these pixels yet, so they are freed by hand.
            SDL_FreeSurface(pixels);
            return nullptr;
        }
        // As the renderer keeps a static texture without alpha.
        if (!pixels->format->Amask) SDL_SetSurfaceRLE(pixels, 1);
        return std::make_shared<Texture>(pixels);
    }
    SDL_Texture* raw = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (!raw) {
        Log::Error(SdlError("RenderDevice: texture upload failed"));
        return nullptr;
    }
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    // The token lets a texture that outlives the device notice that its renderer is gone.
    return std::make_shared<Texture>(raw, surface->w, surface->h, m_alive);
}

} // namespace eng
