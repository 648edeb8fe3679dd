/*
 * Draws in software into surfaces held in memory, with SoftRender doing the pixel work on whatever
 * Canvas() returns. SetTarget switches between the screen and a texture's pixels and keeps the
 * screen's clip meanwhile. Present fits the finished screen into the window, if there is one,
 * adding black bars where the shapes differ. ToLogical runs the same Placement backwards, so that
 * pointer positions match the picture shown; the two must go on sharing it.
 */
#include "platform/render/soft/OwnBackend.h"

#include "platform/Log.h"
#include "platform/render/SoftRender.h"
#include "platform/render/SoftStretch.h"

#include <algorithm>

namespace eng {
namespace {

std::string SdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

// The formats SDL's software renderer keeps textures in, in its order.
constexpr Uint32 kSoftFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                                   SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888,   SDL_PIXELFORMAT_BGR888,
                                   SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_RGB555};

// The format SDL_CreateTextureFromSurface picks on the software renderer:
// the surface's own when it keeps that, else the first with alpha or not.
Uint32 SoftTextureFormat(const SDL_Surface* surface) {
    for (Uint32 f : kSoftFormats)
        if (f == surface->format->format) return f;
    // A colour key counts as alpha, since its pixels are meant to be see-through. A 24-bit RGB
    // surface without a key is not in the list and gets RGB888, the first entry without alpha;
    // with a key it gets ARGB8888.
    const bool alpha = surface->format->Amask != 0 || SDL_HasColorKey(const_cast<SDL_Surface*>(surface));
    for (Uint32 f : kSoftFormats)
        if ((SDL_ISPIXELFORMAT_ALPHA(f) != 0) == alpha) return f;
    return kSoftFormats[0];
}

SDL_Surface* NewSurface(int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) Log::Error(SdlError("RenderDevice: surface " + std::to_string(w) + "x" + std::to_string(h)));
    return s;
}

// The result is packed, with rows of exactly w * 4 bytes, whatever pitch the surface has.
bool ToRgba(SDL_Surface* s, std::vector<Uint8>& rgba) {
    rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    return SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                             s->w * 4) == 0;
}

// Formats whose colour bits sit where ARGB8888 keeps them; the window does
// not look at the fourth byte.
bool SameColourLayout(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && f->Rmask == 0x00ff0000u && f->Gmask == 0x0000ff00u && f->Bmask == 0x000000ffu;
}

} // namespace

std::unique_ptr<OwnBackend> OwnBackend::Create(int w, int h, SDL_Window* window) {
    std::unique_ptr<OwnBackend> backend(new OwnBackend());
    backend->m_screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!backend->m_screen) {
        Log::Error(SdlError("RenderDevice: surface creation failed"));
        return nullptr;
    }
    if (window) {
        // The window's own pixels, not a texture on a renderer that SDL
        // would otherwise put behind them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window)) {
            Log::Error(SdlError("RenderDevice: the window has no surface to draw into"));
            return nullptr;
        }
        // The screen has an alpha channel, and a plain SDL blit would blend by it over the
        // window's old pixels. With blending off, the pixels are copied as they are.
        SDL_SetSurfaceBlendMode(backend->m_screen, SDL_BLENDMODE_NONE);
    }
    backend->m_window = window;
    return backend;
}

OwnBackend::~OwnBackend() {
    if (m_screen) SDL_FreeSurface(m_screen);
}

// Turns the optional clip into the pointer SoftRender takes, null meaning no clip. The result
// points into the caller's buffer, so it is good only as long as that is.
const SDL_Rect* OwnBackend::Clip(SDL_Rect& buffer) const {
    if (!m_clip) return nullptr;
    buffer = *m_clip;
    return &buffer;
}

// The clip is not passed on, so a clear is not limited by it.
void OwnBackend::Clear(SDL_Color color) { SoftRender::Clear(Canvas(), color); }

void OwnBackend::FillRects(std::span<const SDL_FRect> rects, SDL_Color color, SDL_BlendMode blend) {
    SDL_Rect clip;
    SoftRender::FillRects(Canvas(), Clip(clip), rects, color, blend);
}

void OwnBackend::Copy(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod,
                      SDL_BlendMode blend) {
    SDL_Rect clip;
    SoftRender::Copy(texture.Pixels(), src, Canvas(), Clip(clip), &dst, {mod, blend});
}

void OwnBackend::Geometry(const Texture& texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                          SDL_BlendMode blend) {
    SDL_Rect clip;
    // White leaves the colours to the vertices.
    SoftRender::Geometry(texture.Pixels(), Canvas(), Clip(clip), vertices, indices, {{255, 255, 255, 255}, blend});
}

void OwnBackend::SetClip(const SDL_Rect* clip) {
    if (clip) m_clip = *clip;
    else m_clip.reset();
}

TexturePtr OwnBackend::CreateTarget(int w, int h) {
    SDL_Surface* pixels = NewSurface(w, h, SDL_PIXELFORMAT_ARGB8888);
    return pixels ? std::make_shared<Texture>(pixels) : nullptr;
}

bool OwnBackend::SetTarget(const Texture* target) {
    SDL_Surface* next = target ? target->Pixels() : nullptr;
    // Setting the current target again must not touch the clip: going on would drop a clip set on
    // that target.
    if (next == m_current) return true;
    // Saved only when leaving the screen. Going from the screen to target A, then B, then back
    // saves once, at A, so the screen gets its own clip back and not one set for a target. Each
    // newly entered target starts without a clip.
    if (next && !m_current) m_screenClip = m_clip;
    m_clip = next ? std::nullopt : m_screenClip;
    m_current = next;
    return true;
}

TexturePtr OwnBackend::CreateTexture(SDL_Surface* surface) {
    SDL_Surface* pixels = NewSurface(surface->w, surface->h, SoftTextureFormat(surface));
    if (!pixels) return nullptr;
    // Some surfaces, such as RLE ones, have readable pixels only while locked. The flag records a
    // lock that succeeded, so the unlock below always has a match.
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    const int converted = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                            surface->pitch, pixels->format->format, pixels->pixels, pixels->pitch);
    if (locked) SDL_UnlockSurface(surface);
    if (converted != 0) {
        Log::Error(SdlError("RenderDevice: texture upload failed"));
        // No Texture owns the pixels yet, so they have to be freed by hand here.
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    // As the renderer keeps a static texture without alpha.
    if (!pixels->format->Amask) SDL_SetSurfaceRLE(pixels, 1);
    return std::make_shared<Texture>(pixels);
}

TexturePtr OwnBackend::Stretch(const Texture& source, int w, int h) {
    SDL_Surface* src = source.Pixels();
    if (!src) return nullptr;
    // Unblended and untinted, stretched straight into the copy.
    SDL_Surface* made = NewSurface(w, h, src->format->format);
    if (!made) return nullptr;
    const SDL_FRect all{0, 0, static_cast<float>(w), static_cast<float>(h)};
    SoftRender::Copy(src, nullptr, made, nullptr, &all, {{255, 255, 255, 255}, SDL_BLENDMODE_NONE});
    return std::make_shared<Texture>(made);
}

bool OwnBackend::ReadTexels(const Texture& texture, std::vector<Uint8>& rgba) {
    return texture.Pixels() && ToRgba(texture.Pixels(), rgba);
}

PixelImage OwnBackend::ReadPixels() const {
    // The size is that of the surface itself; the window's scaling and bars play no part.
    SDL_Surface* s = Canvas();
    std::vector<Uint8> rgba;
    if (!ToRgba(s, rgba)) {
        Log::Error(SdlError("RenderDevice: reading pixels failed"));
        return {};
    }
    return PixelImage(s->w, s->h, std::move(rgba));
}

// Works in output pixels. A 1280x720 screen in a 1000x1000 window has scale min(0.78125, 1.39) =
// 0.78125, which gives {0, 218, 1000, 563}: the height is 562.5 rounded up, and the odd pixel goes
// to the lower bar. Without a window it is the screen's own rectangle.
SDL_Rect OwnBackend::Placement() const {
    int ww = m_screen->w, wh = m_screen->h;
    if (m_window) SDL_GetWindowSizeInPixels(m_window, &ww, &wh);
    // The largest picture of the screen's shape that fits, centred.
    const double scale = std::min(static_cast<double>(ww) / m_screen->w, static_cast<double>(wh) / m_screen->h);
    // The upper bound is at least 1 because std::clamp needs its bounds in order; a window of zero
    // size still gets a 1x1 picture.
    const int w = std::clamp(static_cast<int>(m_screen->w * scale + 0.5), 1, std::max(ww, 1));
    const int h = std::clamp(static_cast<int>(m_screen->h * scale + 0.5), 1, std::max(wh, 1));
    return {(ww - w) / 2, (wh - h) / 2, w, h};
}

void OwnBackend::Present() {
    if (!m_window) return;
    // A resize leaves the old surface behind: ask for the window's each time.
    SDL_Surface* out = SDL_GetWindowSurface(m_window);
    if (!out) return;
    const SDL_Rect place = Placement();
    if (place.w != out->w || place.h != out->h) {
        const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
        // Top and bottom bars span the full width, and the side bars only the picture's height, so
        // none overlap. Bars without area are skipped below.
        const SDL_Rect bars[4] = {{0, 0, out->w, place.y},
                                  {0, place.y + place.h, out->w, out->h - place.y - place.h},
                                  {0, place.y, place.x, place.h},
                                  {place.x + place.w, place.y, out->w - place.x - place.w, place.h}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, black);
    }
    // SDL's blits write the clipped rectangle back into their destination argument, so they get a
    // copy.
    SDL_Rect dst = place;
    // At equal size the pixels are copied one to one, with no filtering.
    if (place.w == m_screen->w && place.h == m_screen->h) {
        SDL_BlitSurface(m_screen, nullptr, out, &dst);
    } else if (SameColourLayout(out->format)) {
        // Filtered as a scaled copy is, straight into the window's pixels.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, out->w, out->h, 32, out->pitch,
                                                               SDL_PIXELFORMAT_ARGB8888);
        if (view) {
            SoftStretch::Linear(m_screen, nullptr, view, &dst);
            SDL_FreeSurface(view);
        }
    } else {
        // Other pixel layouts need converting as well as scaling, which SDL's own blit does.
        SDL_BlitScaled(m_screen, nullptr, out, &dst);
    }
    SDL_UpdateWindowSurface(m_window);
}

// Example: an 800x600 screen in a window of 500x300 points and 1000x600 pixels is placed at {100,
// 0, 800, 600}. Then sx = 2 and sy = 2, and the left bar is ox = 50 points wide. A click at (250,
// 150) becomes ((250 - 50) * 2, 150 * 2) = (400, 300), the centre. Positions over a bar are not
// clamped: x = 30 gives -40.
void OwnBackend::ToLogical(SDL_Event& event) const {
    if (!m_window) return;
    const SDL_Rect place = Placement();
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetWindowSizeInPixels(m_window, &pw, &ph);
    // A window without a size has no mapping; the event stays as it is and nothing is divided by
    // zero.
    if (ww <= 0 || wh <= 0 || place.w <= 0 || place.h <= 0) return;
    // Window points to output pixels to logical pixels.
    const float sx = static_cast<float>(pw) / ww * m_screen->w / place.w;
    const float sy = static_cast<float>(ph) / wh * m_screen->h / place.h;
    const float ox = static_cast<float>(place.x) * ww / pw, oy = static_cast<float>(place.y) * wh / ph;
    auto map = [&](Sint32& x, Sint32& y) {
        x = static_cast<Sint32>((static_cast<float>(x) - ox) * sx);
        y = static_cast<Sint32>((static_cast<float>(y) - oy) * sy);
    };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        map(event.motion.x, event.motion.y);
        // Relative motion is only scaled: the bar's offset cancels out in a difference between two
        // positions.
        event.motion.xrel = static_cast<Sint32>(event.motion.xrel * sx);
        event.motion.yrel = static_cast<Sint32>(event.motion.yrel * sy);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: map(event.button.x, event.button.y); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Fingers come normalised to the window; make them normalised to the picture.
        const float fx = event.tfinger.x * pw, fy = event.tfinger.y * ph;
        // With the same window, 0.5 is pixel 500, and (500 - 100) / 800 = 0.5 again, while 0.1 is
        // the picture's left edge and becomes 0. Over the bars the result lies outside 0..1.
        event.tfinger.x = (fx - place.x) / place.w;
        event.tfinger.y = (fy - place.y) / place.h;
        event.tfinger.dx = event.tfinger.dx * pw / place.w;
        event.tfinger.dy = event.tfinger.dy * ph / place.h;
        break;
    }
    default: break;
    }
}

} // namespace eng
