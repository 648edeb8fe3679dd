#include "platform/render/RenderDevice.h"

#include "platform/Log.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteFill.h"
#include "platform/render/sdl/SdlBackend.h"
#include "platform/render/soft/OwnBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

// Notes.
// - Everything is drawn as fills, copies (SDL_RenderCopyF's) or triangles
//   (SDL_RenderGeometry's), so the same calls run on the GPU renderers, on
//   SDL's software one and on our own, which draws what SDL's software one
//   draws.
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

// Without a GPU device Mesa rasterises GL on the CPU; a window then draws
// with our own renderer before any GL is loaded.
bool GpuDevicePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

} // namespace

std::optional<WindowRenderer> ParseWindowRenderer(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "auto") return WindowRenderer::Auto;
    if (lower == "own") return WindowRenderer::Own;
    if (lower == "sdl") return WindowRenderer::Sdl;
    return std::nullopt;
}

RenderDevice::RenderDevice() = default;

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
    m_videoInitialised = true;
    m_window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                def.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::Error(SdlError("RenderDevice: window creation failed"));
        return false;
    }
    const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    auto own = [&] {
        if (auto backend = OwnBackend::Create(def.width, def.height, m_window)) m_backend = std::move(backend);
        return m_backend != nullptr;
    };
    auto sdl = [&](bool allowSoftware) {
        auto backend = SdlBackend::ForWindow(m_window, def.width, def.height, def.preferHardware, allowSoftware, vsync);
        if (!backend) return false;
        m_renderer = backend->Raw();
        m_backend = std::move(backend);
        return true;
    };
    switch (def.renderer) {
    case WindowRenderer::Own:
        if (own()) return true;
        Log::Warning("RenderDevice: our own renderer cannot draw this window; trying SDL's");
        return sdl(true);
    case WindowRenderer::Sdl: return sdl(true);
    case WindowRenderer::Auto: break;
    }
    // Someone who names an SDL driver wants it.
    if (SDL_getenv("SDL_RENDER_DRIVER")) return sdl(true);
    if (!def.preferHardware || !GpuDevicePresent()) return own() || sdl(true);
    if (!sdl(false)) return own() || sdl(true);
    if (auto* gpu = static_cast<SdlBackend*>(m_backend.get()); gpu->SoftwareGl()) {
        // GL on the CPU spends several times the CPU of our renderer on the same picture.
        Log::Info("RenderDevice", "GL is rasterised on the CPU here: drawing with our own renderer");
        m_backend.reset();
        m_renderer = nullptr;
        return own() || sdl(true);
    }
    return true;
}

bool RenderDevice::OpenHeadless(const RenderDeviceDef& def) {
    if (def.sdlSoftware) {
        auto backend = SdlBackend::Headless(def.width, def.height);
        if (!backend) return false;
        m_renderer = backend->Raw();
        m_backend = std::move(backend);
        return true;
    }
    m_backend = OwnBackend::Create(def.width, def.height, nullptr);
    return m_backend != nullptr;
}

void RenderDevice::FinishOpen() {
    Log::Info("RenderDevice", "renderer " + m_backend->Name() + ", " + std::to_string(m_width) + "x" +
                                  std::to_string(m_height) + (m_window ? " window" : " headless"));
}

RenderDevice::~RenderDevice() {
    m_stretched.Clear();
    m_discs.clear();
    m_white.reset();
    m_targets.clear();
    m_backend.reset();
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderDevice::OwnPixels() const { return m_backend->OwnPixels(); }
std::string RenderDevice::RendererName() const { return m_backend->Name(); }
void RenderDevice::ToLogical(SDL_Event& event) const { m_backend->ToLogical(event); }
SDL_Renderer* RenderDevice::Raw() const { return m_renderer; }

// The size drawing coordinates refer to: the current target's, or the logical screen size when no
// target is set.
PixelSizeI RenderDevice::PixelSize() const {
    if (m_current) return {m_current->Width(), m_current->Height()};
    return {m_width, m_height};
}

void RenderDevice::Clear(Color color) { m_backend->Clear(ToSdl(color)); }

void RenderDevice::Present() {
    m_backend->Present();
    m_stretched.EndFrame();
}

void RenderDevice::SetClip(std::optional<PixelRect> rect) {
    m_clipped = rect.has_value();
    if (!rect) {
        m_backend->SetClip(nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(rect->x)), y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::ceil(rect->x + rect->w)), y1 = static_cast<int>(std::ceil(rect->y + rect->h));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    m_backend->SetClip(&r);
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

bool RenderDevice::FillUpright(const QuadDef& quad) {
    const auto rect = FillRectOf(quad);
    if (!rect) return false;
    const SDL_Color c = ToSdl(quad.tint);
    const bool opaque = c.a == 255 || quad.blend == BlendMode::Copy;
    const SDL_FRect r{rect->x, rect->y, rect->w, rect->h};
    m_backend->FillRects(std::span(&r, 1), c, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return true;
}

// The software renderer draws two triangles that make an upright rectangle
// of one colour as a copy of the texture, scaled with linear filtering: each
// time it stretches the texture into a new surface of the drawn size and
// blends that on. Stretching once and copying the result one to one runs the
// same stretch and the same blend, so the pixels are the same. Kept to where
// nothing else can differ: a screen drawn at its logical size (no scaling
// on the way), no clip (a clip crops a scaled copy before stretching), a
// whole static texture, unflipped.
std::optional<PixelSizeI> RenderDevice::StretchSize(const QuadDef& quad) const {
    if (!m_backend->Unscaled() || m_clipped || !quad.texture) return std::nullopt;
    const PixelRect& uv = quad.uv;
    if (uv.x != 0 || uv.y != 0 || uv.w != 1 || uv.h != 1) return std::nullopt;
    const auto& p = quad.corners;
    if (!(p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x)) return std::nullopt;
    if (!(p[0].x < p[1].x && p[0].y < p[3].y)) return std::nullopt;
    // The copy's size as the renderer takes it: width and height truncated.
    const float fw = p[2].x - p[0].x, fh = p[2].y - p[0].y;
    if (!(fw < 65535 && fh < 65535)) return std::nullopt;
    const int w = static_cast<int>(fw), h = static_cast<int>(fh);
    if (w < 1 || h < 1 || (w == quad.texture->Width() && h == quad.texture->Height())) return std::nullopt;
    return PixelSizeI{w, h};
}

bool RenderDevice::CopyStretchedAhead(const QuadDef& quad) {
    const auto size = StretchSize(quad);
    if (!size) return false;
    const auto [w, h] = *size;
    const Texture& source = *quad.texture;
    const Texture* copy = m_stretched.Find(source, w, h);
    if (!copy) {
        if (!m_stretched.SeenAgain(source, w, h) || !m_stretched.Fits(w, h)) return false;
        TexturePtr made = m_backend->Stretch(source, w, h);
        if (!made) return false;
        copy = made.get();
        m_stretched.Add(source, std::move(made));
    }
    const SDL_FRect dst{quad.corners[0].x, quad.corners[0].y, static_cast<float>(w), static_cast<float>(h)};
    m_backend->Copy(*copy, nullptr, dst, ToSdl(quad.tint), ToSdl(quad.blend));
    return true;
}

// A copy's texel of full alpha, blended on at full alpha, replaces what is
// under it exactly (tint or not), so the opaque middle of a held copy hides
// what was drawn before it. The inset is read back from the copy once.
std::optional<PixelRect> RenderDevice::OpaqueArea(const QuadDef& quad) {
    if (!quad.texture) {
        // An opaque fill of our own pixels covers the whole pixels SoftRender
        // fills: the corner and size truncated, unclipped.
        const auto rect = FillRectOf(quad);
        if (!OwnPixels() || m_clipped || !rect || (ToSdl(quad.tint).a != 255 && quad.blend != BlendMode::Copy))
            return std::nullopt;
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
    std::optional<int> inset = m_stretched.OpaqueInset(*quad.texture, w, h);
    if (!inset) {
        inset = OpaqueInsetOf(*copy);
        m_stretched.SetOpaqueInset(*quad.texture, w, h, *inset);
    }
    if (*inset < 0 || 2 * *inset >= w || 2 * *inset >= h) return std::nullopt;
    // Placed as the renderer places the copy: its corner truncated to a pixel.
    const float x = static_cast<float>(static_cast<int>(quad.corners[0].x) + *inset);
    const float y = static_cast<float>(static_cast<int>(quad.corners[0].y) + *inset);
    return PixelRect{x, y, static_cast<float>(w - 2 * *inset), static_cast<float>(h - 2 * *inset)};
}

int RenderDevice::OpaqueInsetOf(const Texture& copy) {
    constexpr int kMaxInset = 8;
    std::vector<Uint8> rgba;
    if (!m_backend->ReadTexels(copy, rgba)) return -1;
    // Every texel short of full alpha must lie within the inset of an edge.
    int inset = 0;
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) {
            if (rgba[(static_cast<size_t>(y) * copy.Width() + x) * 4 + 3] == 255) continue;
            inset = std::max(inset, 1 + std::min({x, y, copy.Width() - 1 - x, copy.Height() - 1 - y}));
            if (inset > kMaxInset) return -1;
        }
    return inset;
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

void RenderDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices, BlendMode blend) {
    if (vertices.empty()) return;
    // Solid shapes go through a white texel too: untextured geometry on the
    // software renderer ignores the blend mode.
    if (!texture) texture = White();
    if (!texture) return;
    std::vector<SDL_Vertex> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        out[i] = {{v.pos.x, v.pos.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    m_backend->Geometry(*texture, out, indices, ToSdl(blend));
}

void RenderDevice::DrawImage(const ImageDef& image) {
    if (!image.texture) return;
    const Texture& t = *image.texture;
    const SDL_Rect src{static_cast<int>(std::lround(image.uv.x * t.Width())),
                       static_cast<int>(std::lround(image.uv.y * t.Height())),
                       static_cast<int>(std::lround(image.uv.w * t.Width())),
                       static_cast<int>(std::lround(image.uv.h * t.Height()))};
    if (src.w <= 0 || src.h <= 0) return;
    const float w = image.dest.w > 0 ? image.dest.w : static_cast<float>(src.w);
    const float h = image.dest.h > 0 ? image.dest.h : static_cast<float>(src.h);
    const SDL_FRect dst{image.dest.x, image.dest.y, w, h};
    m_backend->Copy(t, &src, dst, ToSdl(image.tint), ToSdl(image.blend));
}

void RenderDevice::DrawRect(const RectDef& rect) {
    if (rect.rect.w <= 0 || rect.rect.h <= 0) return;
    if (rect.radius >= 0.5f) {
        DrawRoundedRect(rect);
        return;
    }
    const SDL_FRect r{rect.rect.x, rect.rect.y, rect.rect.w, rect.rect.h};
    m_backend->FillRects(std::span(&r, 1), ToSdl(rect.color), ToSdl(rect.blend));
}

void RenderDevice::DrawRoundedRect(const RectDef& def) {
    // Whole pixels, so the nine pieces neither overlap (a seam under alpha)
    // nor leave gaps.
    const int x0 = static_cast<int>(std::lround(def.rect.x)), y0 = static_cast<int>(std::lround(def.rect.y));
    const int x1 = static_cast<int>(std::lround(def.rect.x + def.rect.w));
    const int y1 = static_cast<int>(std::lround(def.rect.y + def.rect.h));
    const int r = std::min({static_cast<int>(std::lround(def.radius)), (x1 - x0) / 2, (y1 - y0) / 2});
    if (r <= 0) {
        DrawRect({.rect = def.rect, .color = def.color, .blend = def.blend});
        return;
    }
    const SDL_FRect bands[3] = {
        {static_cast<float>(x0 + r), static_cast<float>(y0), static_cast<float>(x1 - x0 - 2 * r),
         static_cast<float>(y1 - y0)},
        {static_cast<float>(x0), static_cast<float>(y0 + r), static_cast<float>(r), static_cast<float>(y1 - y0 - 2 * r)},
        {static_cast<float>(x1 - r), static_cast<float>(y0 + r), static_cast<float>(r),
         static_cast<float>(y1 - y0 - 2 * r)},
    };
    m_backend->FillRects(bands, ToSdl(def.color), ToSdl(def.blend));

    const Texture* disc = Disc(2.f * r);
    if (!disc) return;
    auto corner = [&](float px, float py, float u, float v) {
        DrawImage({.texture = disc,
                   .dest = {px, py, static_cast<float>(r), static_cast<float>(r)},
                   .uv = {u, v, 0.5f, 0.5f},
                   .tint = def.color,
                   .blend = def.blend});
    };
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

bool RenderDevice::TargetsSupported() const { return m_backend->TargetsSupported(); }

RenderTarget* RenderDevice::AcquireTarget(int w, int h) {
    if (!TargetsSupported()) return nullptr;
    w = std::max(1, w);
    h = std::max(1, h);
    for (auto& t : m_targets) {
        if (!t->m_inUse && t->Width() == w && t->Height() == h) {
            t->m_inUse = true;
            return t.get();
        }
    }
    TexturePtr texture = m_backend->CreateTarget(w, h);
    if (!texture) return nullptr;
    m_targets.push_back(std::make_unique<RenderTarget>(std::move(texture)));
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

void RenderDevice::SetTarget(RenderTarget* target) {
    if (target && !target->m_inUse) {
        Log::Error("RenderDevice: drawing into a target given back to the pool; using the screen");
        target = nullptr;
    }
    if (target == m_current) return;
    if (m_backend->SetTarget(target ? target->m_texture.get() : nullptr)) m_current = target;
}

PixelImage RenderDevice::ReadPixels() const { return m_backend->ReadPixels(); }

bool RenderDevice::SavePng(const std::string& path) const {
    const PixelImage image = ReadPixels();
    // An empty image has been logged by ReadPixels already, so it is not passed on to be logged
    // again.
    return !image.Empty() && image.SavePng(path);
}

TexturePtr RenderDevice::CreateTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    return m_backend->CreateTexture(surface);
}

} // namespace eng
