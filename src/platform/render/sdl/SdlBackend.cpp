/*
 * Draws through an SDL_Renderer, made either for a window or over a surface owned here. A null
 * m_window marks the second kind, and Clear, ReadPixels and Present branch on it. Tint and blend
 * mode are state that SDL stores in textures and the renderer, so each draw sets its own first.
 * m_target mirrors the target chosen through SetTarget, while Stretch and ReadTexels switch the
 * renderer's target directly and put it back.
 */
#include "platform/render/sdl/SdlBackend.h"

#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace eng {
namespace {

// Call it right after the failure: a later SDL error would replace the text SDL_GetError returns.
std::string SdlError(std::string_view what) { return std::string(what) + ": " + SDL_GetError(); }

void SetMod(SDL_Texture* raw, SDL_Color mod, SDL_BlendMode blend) {
    SDL_SetTextureColorMod(raw, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(raw, mod.a);
    SDL_SetTextureBlendMode(raw, blend);
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::ForWindow(SDL_Window* window, int w, int h, bool preferHardware,
                                                  bool allowSoftware, Uint32 vsync) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    if (preferHardware)
        backend->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    // With software ruled out this returns without logging, whether or not hardware was tried.
    if (!backend->m_renderer && !allowSoftware) return nullptr;
    if (!backend->m_renderer) {
        if (preferHardware) Log::Warning(SdlError("RenderDevice: no hardware renderer, using software"));
        backend->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!backend->m_renderer) {
        Log::Error(SdlError("RenderDevice: renderer creation failed"));
        return nullptr;
    }
    backend->m_window = window;
    backend->m_width = w;
    backend->m_height = h;
    // From here on draws to the window use w x h coordinates, which SDL scales and centres,
    // leaving bars where the shapes differ.
    SDL_RenderSetLogicalSize(backend->m_renderer, w, h);
    return backend;
}

// The renderer draws straight into m_surface, so the surface has to stay alive as long as the
// renderer does.
std::unique_ptr<SdlBackend> SdlBackend::Headless(int w, int h) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!backend->m_surface) {
        Log::Error(SdlError("RenderDevice: surface creation failed"));
        return nullptr;
    }
    backend->m_renderer = SDL_CreateSoftwareRenderer(backend->m_surface);
    if (!backend->m_renderer) {
        Log::Error(SdlError("RenderDevice: software renderer creation failed"));
        return nullptr;
    }
    backend->m_width = w;
    backend->m_height = h;
    return backend;
}

SdlBackend::~SdlBackend() {
    // Expire the token before the renderer goes: SDL_DestroyRenderer frees the renderer's
    // textures, and a Texture released later must not destroy its own again. The surface goes last
    // because the renderer draws into it.
    m_alive.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::string SdlBackend::Name() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return "?";
    return info.name;
}

bool SdlBackend::SoftwareGl() const {
    // A prefix test, so "opengl" and "opengles2" both pass, while a renderer of another API stops
    // here before any GL call.
    if (Name().rfind("opengl", 0) != 0) return false;
    // The renderer's context is current from its creation on.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* raw = getString(kGlRenderer);
    if (!raw) return false;
    std::string name(reinterpret_cast<const char*>(raw));
    // Lower case on both sides makes the search ignore how the driver spells its name: "llvmpipe
    // (LLVM ...)" and "Software Rasterizer" both match.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast", "swr"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

void SdlBackend::Clear(SDL_Color c) {
    if (m_window && !m_target) {
        // RenderClear ignores the logical viewport: black bars, then the colour.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        // Without blending the colour replaces the black just drawn, alpha included; a translucent
        // colour would otherwise mix with it.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
        const SDL_Rect all{0, 0, m_width, m_height};
        SDL_RenderFillRect(m_renderer, &all);
        return;
    }
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

void SdlBackend::FillRects(std::span<const SDL_FRect> rects, SDL_Color c, SDL_BlendMode blend) {
    SDL_SetRenderDrawBlendMode(m_renderer, blend);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectsF(m_renderer, rects.data(), static_cast<int>(rects.size()));
}

void SdlBackend::Copy(const Texture& texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color mod,
                      SDL_BlendMode blend) {
    SetMod(texture.Raw(), mod, blend);
    SDL_RenderCopyF(m_renderer, texture.Raw(), src, &dst);
}

void SdlBackend::Geometry(const Texture& texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                          SDL_BlendMode blend) {
    // The tint comes with the vertices here, so the texture's own modulation is put back to
    // neutral after whatever an earlier Copy left in it.
    SetMod(texture.Raw(), {255, 255, 255, 255}, blend);
    // With no indices SDL gets null and takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(m_renderer, texture.Raw(), vertices.data(), static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

void SdlBackend::SetClip(const SDL_Rect* clip) { SDL_RenderSetClipRect(m_renderer, clip); }

bool SdlBackend::TargetsSupported() const { return SDL_RenderTargetSupported(m_renderer) == SDL_TRUE; }

TexturePtr SdlBackend::CreateTarget(int w, int h) {
    SDL_Texture* raw = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!raw) {
        Log::Error(SdlError("RenderDevice: render target " + std::to_string(w) + "x" + std::to_string(h)));
        return nullptr;
    }
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(raw, w, h, m_alive);
}

// The pointer is kept but not owned: the target has to outlive its use here, until another target
// or null is set.
bool SdlBackend::SetTarget(const Texture* target) {
    if (SDL_SetRenderTarget(m_renderer, target ? target->Raw() : nullptr) != 0) {
        Log::Error(SdlError("RenderDevice: set target"));
        return false;
    }
    // Updated only on success, so after a failure m_target still names the last target that was
    // set.
    m_target = target;
    return true;
}

TexturePtr SdlBackend::CreateTexture(SDL_Surface* surface) {
    SDL_Texture* raw = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (!raw) {
        Log::Error(SdlError("RenderDevice: texture upload failed"));
        return nullptr;
    }
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(raw, surface->w, surface->h, m_alive);
}

TexturePtr SdlBackend::Stretch(const Texture& source, int w, int h) {
    Uint32 format = 0;
    int access = 0;
    // Only static textures, such as those from CreateTexture, are stretched; a render target gets
    // null, and the caller has to draw it the ordinary way.
    if (SDL_QueryTexture(source.Raw(), &format, &access, nullptr, nullptr) != 0 || access != SDL_TEXTUREACCESS_STATIC)
        return nullptr;
    SDL_Texture* raw = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!raw) return nullptr;
    // Owned from here on, so the failure path below frees the new SDL texture just by dropping
    // copy.
    auto copy = std::make_shared<Texture>(raw, w, h, m_alive);
    // In the texture's own format, unblended and untinted, the renderer
    // stretches it straight into the copy, as it does into its own surface.
    SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
    SetMod(source.Raw(), {255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    const bool ok = SDL_SetRenderTarget(m_renderer, raw) == 0 && SDL_RenderCopy(m_renderer, source.Raw(), nullptr, nullptr) == 0;
    // Restored even when the draw failed, or later draws would land in the copy. m_target needs no
    // change, as the renderer is back where it was.
    SDL_SetRenderTarget(m_renderer, before);
    return ok ? copy : nullptr;
}

// Reads by making the texture the render target, which SDL allows only for textures created with
// target access: those from CreateTarget and Stretch work, while one from CreateTexture gives
// false. The buffer is resized before that, so its contents mean nothing after a false result.
bool SdlBackend::ReadTexels(const Texture& texture, std::vector<Uint8>& rgba) {
    rgba.resize(static_cast<size_t>(texture.Width()) * texture.Height() * 4);
    SDL_Texture* before = SDL_GetRenderTarget(m_renderer);
    const bool read = SDL_SetRenderTarget(m_renderer, texture.Raw()) == 0 &&
                      SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), texture.Width() * 4) == 0;
    SDL_SetRenderTarget(m_renderer, before);
    return read;
}

PixelImage SdlBackend::ReadPixels() const {
    int outW = 0, outH = 0;
    if (m_target) {
        outW = m_target->Width();
        outH = m_target->Height();
    } else if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0) {
        Log::Error(SdlError("RenderDevice: output size"));
        return {};
    }
    // SDL reads the viewport, which a letterboxed window shrinks; the buffer
    // is sized for the whole output so it can never be overrun.
    int w = outW, h = outH;
    if (!m_target && m_window) {
        SDL_Rect vp{};
        float sx = 1, sy = 1;
        SDL_RenderGetViewport(m_renderer, &vp);
        SDL_RenderGetScale(m_renderer, &sx, &sy);
        // The viewport is in logical units, so the scale turns it into pixels. A 400x300 picture
        // in a 1000x600 output has scale 2: w = min(1000, 800) = 800 and h = min(600, 600) = 600.
        w = std::min(outW, static_cast<int>(std::floor(vp.w * sx)));
        h = std::min(outH, static_cast<int>(std::floor(vp.h * sy)));
    }
    std::vector<Uint8> full(static_cast<size_t>(outW) * outH * 4);
    // The row length passed is that of the whole output, even if fewer pixels per row are read. An
    // output with a zero side leaves the buffer empty and counts as a failure.
    if (full.empty() || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, full.data(), outW * 4) != 0) {
        Log::Error(SdlError("RenderDevice: reading pixels failed"));
        return {};
    }
    if (w == outW && h == outH) return PixelImage(w, h, std::move(full));
    // Packs the rows together: in the 1000x600 example each row starts 4000 bytes after the last
    // in full, and its first 3200 bytes are kept.
    std::vector<Uint8> cropped(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(full.begin() + static_cast<size_t>(y) * outW * 4, w * 4, cropped.begin() + static_cast<size_t>(y) * w * 4);
    return PixelImage(w, h, std::move(cropped));
}

void SdlBackend::Present() {
    // SDL queues draw commands, so without a window they are flushed to make the surface hold the
    // finished picture.
    if (m_window) SDL_RenderPresent(m_renderer);
    else SDL_RenderFlush(m_renderer);
}

} // namespace eng
