/*
 * Draws clears, fills, texture copies and textured triangles into an SDL surface in memory,
 * following the steps of SDL's software renderer. Copy and Geometry reduce a request to integer
 * rectangles, which pass through ScaledBlit or UpperBlit for clipping and end in LowerBlit, where
 * the pixel loop is chosen. FlipCopy mirrors a picture before joining that path, and triangles
 * that do not pair into a rectangle go to SoftTriangle. The clip travels as state on the
 * destination, so the public calls set it before the inner helpers read `clip_rect`. Pixel counts
 * gather in one atomic total, with a per-thread mark keeping intermediate surfaces out of it.
 */
#include "platform/render/SoftRender.h"

#include "platform/Log.h"
#include "platform/render/RowWorkers.h"
#include "platform/render/SoftBlit.h"
#include "platform/render/SoftStretch.h"
#include "platform/render/SoftTriangle.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Notes.
// - Where SDL's own surface calls do a step (plain fills, linear stretching,
//   copies between other formats), they are called as the renderer calls
//   them, so those pixels are SDL's by construction.
// - The renderer turns two triangles of one colour that make an upright
//   rectangle into a copy of the texture, scaled linearly, and draws other
//   triangles nearest; both are followed here, or pictures would differ.

namespace eng::SoftRender {
namespace {

// The pitch is in bytes and may include padding, so the row offset is added to a byte pointer
// before the cast. Callers then add x in whole 32-bit pixels.
uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The AND of the three colours is 255 only when each one is 255: 255 & 255 & 254 gives 254, so
// even the faintest tint is noticed.
bool Modulated(const Paint& p) { return (p.mod.r & p.mod.g & p.mod.b) != 255 || p.mod.a != 255; }

// Total shared by all threads. Relaxed order is enough because it is a plain sum that guards no
// other data.
std::atomic<uint64_t> s_written{0};
// Set while a copy writes into a scratch surface of its own, not counted.
thread_local int s_scratch = 0;
// Holds the mark for its own scope. It is a counter rather than a flag, so nested scopes keep the
// mark until the outermost one ends; copying is barred because an extra destructor would unbalance
// it.
struct Scratch {
    Scratch() { ++s_scratch; }
    ~Scratch() { --s_scratch; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
};
// A surface over memory kept for the next copy stretched on the way: a new
// surface each time is a mapping of its own (HeapPolicy), made and unmade
// within the call, every frame. One buffer per use and thread, so the two
// uses never share one; each fills the whole surface before reading it.
template <int Use>
struct ScratchSurface {
    // Stays null when SDL cannot make the surface, so users test it before drawing.
    SDL_Surface* s = nullptr;
    ScratchSurface(int w, int h, Uint32 format) {
        // Rows are rounded up to whole 4-byte words: 5 pixels of 3 bytes take 15 bytes and get a
        // pitch of 16.
        const int pitch = (w * SDL_BYTESPERPIXEL(format) + 3) & ~3;
        const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(h);
        constexpr std::size_t kKept = 16u << 20;
        // Beyond 16 MiB the surface owns its memory and gives it back on destruction, so one huge
        // copy does not leave a buffer of that size on the thread. 2048 x 2048 pixels of 4 bytes
        // is exactly the limit and still uses the buffer.
        if (bytes > kKept) {
            s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 0, format);
            return;
        }
        // The buffer grows and is not shrunk, and it still holds the pixels of the previous copy.
        // Two live surfaces with the same `Use` on one thread would overwrite each other, and a
        // resize could move the memory from under the first.
        thread_local std::vector<uint32_t> buffer;
        if (buffer.size() * 4 < bytes) buffer.resize((bytes + 3) / 4);
        s = SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), w, h, SDL_BITSPERPIXEL(format), pitch, format);
    }
    // For a surface made over the buffer, SDL frees just its header, since it does not own pixels
    // handed to it; the vector keeps the memory for the next copy.
    ~ScratchSurface() {
        if (s) SDL_FreeSurface(s);
    }
    ScratchSurface(const ScratchSurface&) = delete;
    ScratchSurface& operator=(const ScratchSurface&) = delete;
};

// The mark is read on the calling thread, so copies count their area once before handing rows to
// the workers rather than inside the row callbacks.
void Count(int64_t pixels) {
    if (!s_scratch && pixels > 0) s_written.fetch_add(static_cast<uint64_t>(pixels), std::memory_order_relaxed);
}

// The texture state the renderer sets on the source before each copy.
void Prepare(SDL_Surface* src, const Paint& p) {
    // SDL's blitters read tint and blend from the source surface, not from arguments. These
    // settings stay on the surface after the copy, which is why all three are written anew each
    // time instead of only when they differ from the default.
    const bool blending = p.blend == SDL_BLENDMODE_ADD || p.blend == SDL_BLENDMODE_MOD || p.blend == SDL_BLENDMODE_MUL;
    if (Modulated(p) || blending) SDL_SetSurfaceRLE(src, 0);
    SDL_SetSurfaceColorMod(src, p.mod.r, p.mod.g, p.mod.b);
    SDL_SetSurfaceAlphaMod(src, p.mod.a);
    SDL_SetSurfaceBlendMode(src, p.blend);
}

// SoftStretch::Linear returns false for a case it does not take, and SDL's own stretch then does
// the work. A null `d` stands for the whole destination.
void Stretch(SDL_Surface* src, const SDL_Rect* s, SDL_Surface* dst, const SDL_Rect* d) {
    if (!SoftStretch::Linear(src, s, dst, d)) SDL_SoftStretchLinear(src, s, dst, d);
}

// A one-to-one copy of rectangles already clipped to both surfaces.
void LowerBlit(SDL_Surface* src, SDL_Rect sr, SDL_Surface* dst, SDL_Rect dr, const Paint& p) {
    Count(static_cast<int64_t>(sr.w) * sr.h);
    const Uint32 sf = src->format->format;
    // SoftBlit reads two 32-bit channel orders, writes ARGB8888 and knows just the alpha and
    // additive blends. Everything else goes to SDL below, including sources that must be locked
    // before their pixels are read.
    const bool ours = dst->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                      (sf == SDL_PIXELFORMAT_ARGB8888 || sf == SDL_PIXELFORMAT_ABGR8888) &&
                      (p.blend == SDL_BLENDMODE_BLEND || p.blend == SDL_BLENDMODE_ADD) && !SDL_MUSTLOCK(src);
    // An untinted, unblended copy between pixels of one format is SDL's
    // plain memory copy, row by row.
    if (p.blend == SDL_BLENDMODE_NONE && !Modulated(p) && sf == dst->format->format && src->format->BytesPerPixel == 4 &&
        !SDL_MUSTLOCK(src)) {
        // The callback gets a half-open band of rows, `first` up to but excluding `last`, counted
        // from the top of the rectangle; hence sr.y and dr.y are added back inside. Bands write
        // separate rows, so they need no locking between them.
        RowWorkers::Shared().Run(sr.h, static_cast<int64_t>(sr.w) * sr.h, [&](int first, int last) {
            for (int y = first; y < last; ++y)
                std::memcpy(Row(dst, dr.y + y) + dr.x,
                            static_cast<const uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(sr.y + y) * src->pitch +
                                static_cast<std::ptrdiff_t>(sr.x) * 4,
                            static_cast<size_t>(sr.w) * 4);
        });
        return;
    }
    if (!ours) {
        // This must come before the blit, which would otherwise use whatever tint and blend an
        // earlier copy left on the source.
        Prepare(src, p);
        SDL_LowerBlit(src, &sr, dst, &dr);
        return;
    }
    SoftBlit::CopyDef def;
    def.src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                static_cast<std::ptrdiff_t>(sr.y) * src->pitch) + sr.x;
    // SoftBlit steps in pixels, while SDL's pitch is in bytes. Both formats admitted here have 4
    // bytes per pixel.
    def.srcStride = src->pitch / 4;
    def.dst = Row(dst, dr.y) + dr.x;
    def.dstStride = dst->pitch / 4;
    def.w = sr.w;
    def.h = sr.h;
    def.layout = sf == SDL_PIXELFORMAT_ABGR8888 ? SoftBlit::Layout::Abgr : SoftBlit::Layout::Argb;
    def.r = p.mod.r, def.g = p.mod.g, def.b = p.mod.b, def.a = p.mod.a;
    const bool blend = p.blend == SDL_BLENDMODE_BLEND;
    RowWorkers::Shared().Run(def.h, static_cast<int64_t>(def.w) * def.h, [&](int first, int last) {
        // Every band works on its own copy of the definition, moved to its first row. With a
        // stride of 100 pixels, rows 10 to 20 start 1000 pixels in and get a height of 10.
        SoftBlit::CopyDef part = def;
        part.src += static_cast<std::ptrdiff_t>(first) * def.srcStride;
        part.dst += static_cast<std::ptrdiff_t>(first) * def.dstStride;
        part.h = last - first;
        if (blend) SoftBlit::BlendCopy(part);
        else SoftBlit::AddCopy(part);
    });
}

// SDL_BlitSurface: the source rectangle clipped to the source, the
// destination to the clip rectangle, then one to one.
void UpperBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, SDL_Rect dr, const Paint& p) {
    // The size drawn comes from the source rectangle; `dr` supplies just the position, and its
    // width and height are overwritten after clipping.
    int sx = 0, sy = 0, w = src->w, h = src->h;
    if (srcRect) {
        sx = srcRect->x, w = srcRect->w;
        // Cutting the source on the left moves the destination right by the same amount, so the
        // remaining texels stay in place. A source x of -3 and width of 10 drawn at 5 becomes x 0,
        // width 7, drawn at 8.
        if (sx < 0) w += sx, dr.x -= sx, sx = 0;
        w = std::min(w, src->w - sx);
        sy = srcRect->y, h = srcRect->h;
        if (sy < 0) h += sy, dr.y -= sy, sy = 0;
        h = std::min(h, src->h - sy);
    }
    // Cuts on the left and top move the source origin along, while cuts on the right and bottom
    // just shorten the copy. Continuing that example with a clip starting at 10, d is 2: width 5,
    // source x 2, drawn at 10.
    const SDL_Rect& clip = dst->clip_rect;
    if (int d = clip.x - dr.x; d > 0) w -= d, dr.x += d, sx += d;
    if (int d = dr.x + w - clip.x - clip.w; d > 0) w -= d;
    if (int d = clip.y - dr.y; d > 0) h -= d, dr.y += d, sy += d;
    if (int d = dr.y + h - clip.y - clip.h; d > 0) h -= d;
    if (w <= 0 || h <= 0) return;
    dr.w = w, dr.h = h;
    LowerBlit(src, SDL_Rect{sx, sy, w, h}, dst, dr, p);
}

// SDL's scaled blit with linear filtering: both rectangles clipped in
// doubles and rounded, then stretched straight in, or stretched into a
// scratch surface and blended on when the copy is tinted, blended or
// changes format.
void ScaledBlit(SDL_Surface* src, const SDL_Rect& srcRect, SDL_Surface* dst, const SDL_Rect& dstRect, const Paint& p) {
    // With equal sizes there is nothing to filter, so the exact integer path is taken.
    if (dstRect.w == srcRect.w && dstRect.h == srcRect.h) {
        UpperBlit(src, &srcRect, dst, dstRect, p);
        return;
    }
    // Destination pixels per source texel. Whatever is cut from one rectangle is cut from the
    // other through these factors, which keeps the picture's proportions at an edge.
    const double kw = static_cast<double>(dstRect.w) / srcRect.w, kh = static_cast<double>(dstRect.h) / srcRect.h;
    double dx0 = dstRect.x, dy0 = dstRect.y, dx1 = dx0 + dstRect.w, dy1 = dy0 + dstRect.h;
    double sx0 = srcRect.x, sy0 = srcRect.y, sx1 = sx0 + srcRect.w, sy1 = sy0 + srcRect.h;
    if (sx0 < 0) dx0 -= sx0 * kw, sx0 = 0;
    if (sx1 > src->w) dx1 -= (sx1 - src->w) * kw, sx1 = src->w;
    if (sy0 < 0) dy0 -= sy0 * kh, sy0 = 0;
    if (sy1 > src->h) dy1 -= (sy1 - src->h) * kh, sy1 = src->h;
    const SDL_Rect& clip = dst->clip_rect;
    // The destination is held relative to the clip while it is cut, so the limits are 0 and the
    // clip's size. A source 10 wide drawn 20 wide has kw 2; a clip 16 wide removes 4 pixels on the
    // right and therefore 2 texels.
    dx0 -= clip.x, dx1 -= clip.x, dy0 -= clip.y, dy1 -= clip.y;
    if (dx0 < 0) sx0 -= dx0 / kw, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / kw, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / kh, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / kh, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    // Position and size are rounded separately, so the end can overshoot. In a source 2 wide, a
    // span from 0.5 to 2.0 rounds to x 1 and width 2, ending at 3; the intersections below bring
    // it back inside.
    SDL_Rect fs{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    SDL_Rect fd{static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
                static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, src->w, src->h};
    SDL_IntersectRect(&whole, &fs, &fs);
    SDL_IntersectRect(&clip, &fd, &fd);
    if (fd.w == 0 || fd.h == 0 || fs.w <= 0 || fs.h <= 0) return;
    // SDL's stretch refuses sides above 65535, so such a copy draws nothing.
    if (fs.w > 65535 || fs.h > 65535 || fd.w > 65535 || fd.h > 65535) return;

    const bool complex = Modulated(p) || p.blend != SDL_BLENDMODE_NONE;
    // The destination is written directly here, bypassing LowerBlit, so the pixels are counted at
    // this point. The path through the scratch surface leaves the count to LowerBlit, or they
    // would be added twice.
    if (!complex && src->format->format == dst->format->format) {
        Count(static_cast<int64_t>(fd.w) * fd.h);
        Stretch(src, &fs, dst, &fd);
        return;
    }
    // The scratch surface keeps the source's format, so the stretch works on raw texels, and tint,
    // blend and format change all happen once, in the final one-to-one copy.
    ScratchSurface<0> tmp(fd.w, fd.h, src->format->format);
    if (!tmp.s) return;
    Stretch(src, &fs, tmp.s, nullptr);
    LowerBlit(tmp.s, SDL_Rect{0, 0, fd.w, fd.h}, dst, fd, p);
}

// The colour arrives already multiplied by its alpha. Channels saturate, 200 + 100 giving 255, and
// the destination's alpha byte is left as it was.
void AddFill(SDL_Surface* dst, const SDL_Rect& r, uint32_t cr, uint32_t cg, uint32_t cb) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        uint32_t* o = Row(dst, y) + r.x;
        for (int x = 0; x < r.w; ++x) {
            const uint32_t d = o[x];
            const uint32_t nr = std::min(255u, ((d >> 16) & 0xff) + cr), ng = std::min(255u, ((d >> 8) & 0xff) + cg);
            const uint32_t nb = std::min(255u, (d & 0xff) + cb);
            o[x] = (d & 0xff000000u) | (nr << 16) | (ng << 8) | nb;
        }
    }
}

// SDL_RenderCopyExF with no turn and a flip, as the software renderer does
// it: stretched to the drawn size first when it must be (into ARGB8888),
// mirrored texel for texel, then copied on. Unblended, its three passes
// (clear, alpha, colours) leave the tinted texels themselves, so that is
// what is copied.
void FlipCopy(SDL_Surface* src, const SDL_Rect& srcRect, SDL_Surface* dst, const SDL_FRect& f, const Paint& p,
              bool flipX, bool flipY) {
    // A static flag limits the warning to the first occurrence, since the same draw may come back
    // every frame.
    if (p.blend != SDL_BLENDMODE_BLEND && p.blend != SDL_BLENDMODE_ADD && p.blend != SDL_BLENDMODE_NONE) {
        static bool told = false;
        if (!told) Log::Warning("SoftRender: a mirrored copy of an unsupported blend was not drawn");
        told = true;
        return;
    }
    const bool unblended = p.blend == SDL_BLENDMODE_NONE;
    SDL_Rect s{0, 0, src->w, src->h};
    if (!SDL_IntersectRect(&srcRect, &s, &s)) return;
    const SDL_Rect d{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
    SDL_Surface* scaled = nullptr;
    SDL_Surface* work = src;
    const bool whole = s.x == 0 && s.y == 0 && s.w == src->w && s.h == src->h;
    // The source is mirrored directly only when all of it is drawn at its own size. An unblended
    // tint also needs the intermediate surface, because the tinted texels must exist before they
    // are copied plainly.
    if (!(whole && s.w == d.w && s.h == d.h) || (unblended && Modulated(p))) {
        scaled = SDL_CreateRGBSurfaceWithFormat(0, d.w, d.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scaled) return;
        // The tint is applied exactly once: here for an unblended copy, whose last step is then
        // untinted, or in the last step for a blended one, whose stretch stays untinted.
        const SDL_Color mod = unblended ? p.mod : SDL_Color{255, 255, 255, 255};
        // Ends with this block, so the stretch goes uncounted while the final copy to `dst` is
        // counted.
        Scratch scratch;
        ScaledBlit(src, s, scaled, SDL_Rect{0, 0, d.w, d.h}, Paint{mod, SDL_BLENDMODE_NONE});
        work = scaled;
    }
    SDL_Surface* mirrored = SDL_CreateRGBSurfaceWithFormat(0, work->w, work->h, 32, work->format->format);
    if (mirrored) {
        for (int y = 0; y < work->h; ++y) {
            // Both flips are index reversals on the reading side: in a row of 4, output texel 0
            // reads input texel 3.
            const uint32_t* in = Row(work, flipY ? work->h - 1 - y : y);
            uint32_t* out = Row(mirrored, y);
            for (int x = 0; x < work->w; ++x) out[x] = in[flipX ? work->w - 1 - x : x];
        }
        const Paint last = unblended ? Paint{{255, 255, 255, 255}, SDL_BLENDMODE_NONE} : p;
        // Clipping waits until after mirroring, so the clip cuts the side that is seen on screen.
        // It uses the clip already set on `dst`; this function sets none.
        UpperBlit(mirrored, nullptr, dst, SDL_Rect{d.x, d.y, work->w, work->h}, last);
        SDL_FreeSurface(mirrored);
    }
    if (scaled) SDL_FreeSurface(scaled);
}

void Triangle(SDL_Surface* src, SDL_Surface* dst, std::span<const SDL_Vertex> v, int k0, int k1, int k2,
              SDL_BlendMode blend) {
    // Texture coordinates are scaled to texels and positions cut to whole pixels, both towards
    // zero. The position is doubled after the cut, so x 10.7 becomes 20, not 21.
    auto corner = [&](int k) {
        SoftTriangle::Corner c;
        c.src = {static_cast<int>(v[k].tex_coord.x * src->w), static_cast<int>(v[k].tex_coord.y * src->h)};
        c.dst = {static_cast<int>(v[k].position.x) << 1, static_cast<int>(v[k].position.y) << 1};
        c.color = v[k].color;
        return c;
    };
    if (!SoftTriangle::Blit(src, dst, corner(k0), corner(k1), corner(k2), blend)) {
        static bool told = false;
        if (!told) Log::Warning("SoftRender: a triangle of an unsupported format or blend was not drawn");
        told = true;
    }
}

// Compares exactly, without tolerance: a pair of triangles is joined only where their shared
// corners were given identical values.
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && std::memcmp(&a.color, &b.color, sizeof a.color) == 0;
}

} // namespace

uint64_t PixelsWritten() { return s_written.load(std::memory_order_relaxed); }

// Obeys the scratch mark of the thread that calls it. A mark set on another thread has no effect
// here.
void CountWritten(uint64_t pixels) { Count(static_cast<int64_t>(pixels)); }

void Clear(SDL_Surface* dst, SDL_Color c) {
    Count(static_cast<int64_t>(dst->w) * dst->h);
    // SDL_FillRect honours the clip, so it is lifted first to reach every pixel. It stays lifted
    // afterwards.
    SDL_SetClipRect(dst, nullptr);
    SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, c.r, c.g, c.b, c.a));
}

void FillRects(SDL_Surface* dst, const SDL_Rect* clip, std::span<const SDL_FRect> rects, SDL_Color c,
               SDL_BlendMode blend) {
    SDL_SetClipRect(dst, clip);
    for (const SDL_FRect& f : rects) {
        const SDL_Rect r{static_cast<int>(f.x), static_cast<int>(f.y), std::max(static_cast<int>(f.w), 1),
                         std::max(static_cast<int>(f.h), 1)};
        SDL_Rect in;
        // Row and the 32-bit fill below need 4-byte pixels, so other depths go to SDL, which clips
        // for itself; the intersection is computed just for the count.
        if (blend == SDL_BLENDMODE_NONE && dst->format->BytesPerPixel != 4) {
            if (SDL_IntersectRect(&r, &dst->clip_rect, &in)) Count(static_cast<int64_t>(in.w) * in.h);
            SDL_FillRect(dst, &r, SDL_MapRGBA(dst->format, c.r, c.g, c.b, c.a));
            continue;
        }
        if (!SDL_IntersectRect(&r, &dst->clip_rect, &in)) continue;
        Count(static_cast<int64_t>(in.w) * in.h);
        if (blend == SDL_BLENDMODE_NONE) {
            // What SDL_FillRect writes: the mapped colour on every pixel.
            const uint32_t v = SDL_MapRGBA(dst->format, c.r, c.g, c.b, c.a);
            RowWorkers::Shared().Run(in.h, static_cast<int64_t>(in.w) * in.h, [&](int first, int last) {
                for (int y = first; y < last; ++y) std::fill_n(Row(dst, in.y + y) + in.x, in.w, v);
            });
            continue;
        }
        if (dst->format->format != SDL_PIXELFORMAT_ARGB8888) {
            Log::Warning("SoftRender: blended fill into a surface that is not ARGB8888 skipped");
            continue;
        }
        if (blend == SDL_BLENDMODE_BLEND) {
            RowWorkers::Shared().Run(in.h, static_cast<int64_t>(in.w) * in.h, [&](int first, int last) {
                SoftBlit::BlendFill(Row(dst, in.y + first) + in.x, dst->pitch / 4, in.w, last - first, c.r, c.g, c.b, c.a);
            });
        } else if (blend == SDL_BLENDMODE_ADD) {
            // The alpha is folded into the colour here, rounding down: 200 at alpha 128 is 25600 /
            // 255, which gives 100.
            AddFill(dst, in, c.r * c.a / 255u, c.g * c.a / 255u, c.b * c.a / 255u);
        }
    }
}

void Copy(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* clip, const SDL_FRect* dstRect,
          const Paint& paint) {
    SDL_Rect s{0, 0, src->w, src->h};
    // Only the source is cut here, not the destination to match: what remains of the texture is
    // stretched over the full `dstRect`. A rectangle wholly outside the texture draws nothing.
    if (srcRect && !SDL_IntersectRect(srcRect, &s, &s)) return;
    const SDL_FRect view{0, 0, static_cast<float>(dst->w), static_cast<float>(dst->h)};
    SDL_FRect f = view;
    if (dstRect) {
        // Tested against the whole surface, not the clip, which the blits below apply.
        if (!SDL_HasIntersectionF(dstRect, &view)) return;
        f = *dstRect;
    }
    const SDL_Rect d{static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.w), static_cast<int>(f.h)};
    SDL_SetClipRect(dst, clip);
    if (s.w == d.w && s.h == d.h) {
        UpperBlit(src, &s, dst, d, paint);
        return;
    }
    // Scaled across the surface's edge: stretched whole first, so the clip
    // cannot change the proportions, then copied.
    if (d.x < 0 || d.y < 0 || d.x + d.w > dst->w || d.y + d.h > dst->h) {
        // Uses a different buffer from ScaledBlit's own scratch surface. The stretch stays plain,
        // so tint and blend are applied once, by the UpperBlit that also cuts the result to the
        // clip.
        ScratchSurface<1> tmp(d.w, d.h, src->format->format);
        if (!tmp.s) return;
        {
            Scratch scratch;
            ScaledBlit(src, s, tmp.s, SDL_Rect{0, 0, d.w, d.h}, Paint{{255, 255, 255, 255}, SDL_BLENDMODE_NONE});
        }
        UpperBlit(tmp.s, nullptr, dst, d, paint);
        return;
    }
    ScaledBlit(src, s, dst, d, paint);
}

void Geometry(SDL_Surface* src, SDL_Surface* dst, const SDL_Rect* clip, std::span<const SDL_Vertex> v,
              std::span<const int> indices, const Paint& paint) {
    // Without indices the vertices are taken in threes as they come. A bad count, texture
    // coordinate or index rejects the whole call before anything is drawn. The tint comes from the
    // vertices; of `paint`, just the blend is read.
    const size_t count = indices.empty() ? v.size() : indices.size();
    if (count % 3 != 0 || v.size() < 3) return;
    for (const SDL_Vertex& x : v)
        if (x.tex_coord.x < 0 || x.tex_coord.y < 0 || x.tex_coord.x > 1 || x.tex_coord.y > 1) return;
    for (int k : indices)
        if (k < 0 || static_cast<size_t>(k) >= v.size()) return;
    SDL_SetClipRect(dst, clip);
    const float tw = static_cast<float>(src->w), th = static_cast<float>(src->h);

    // The triangle waiting to be drawn, held back one step to see whether the next one completes a
    // rectangle with it. A first entry of -1 means none is waiting.
    int prev[3] = {-1, -1, -1};
    // Unindexed corners all have different numbers, so a repeated vertex is given the number it
    // has in the waiting triangle. If vertices 3 and 4 equal 2 and 1, the second triangle becomes
    // 2, 1, 5 and shares two corners.
    auto remap = [&](int k) {
        if (prev[0] == -1) return k;
        for (int p : prev)
            if (SameVertex(v[static_cast<size_t>(p)], v[static_cast<size_t>(k)])) return p;
        return k;
    };
    for (size_t i = 0; i < count; i += 3) {
        int k[3];
        for (int j = 0; j < 3; ++j)
            k[j] = indices.empty() ? remap(static_cast<int>(i) + j) : indices[i + static_cast<size_t>(j)];
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        for (int p : prev) shared += (p == k[0] || p == k[1] || p == k[2]);
        bool quad = shared == 2;
        int A = -1, B = -1, C = -1, C2 = -1;
        if (quad) {
            auto pos = [&](int n) { return v[static_cast<size_t>(n)].position; };
            const SDL_FPoint p0 = pos(k[0]), p1 = pos(k[1]), p2 = pos(k[2]);
            // A is the corner with the least x and y, B the one with the greatest; C and C2 are
            // what remains of the two triangles. For (0,0), (10,0), (10,5), A is the first, B the
            // last and C the middle one.
            if (p0.x <= p1.x && p0.y <= p1.y) A = (p0.x <= p2.x && p0.y <= p2.y) ? k[0] : k[2];
            else A = (p1.x <= p2.x && p1.y <= p2.y) ? k[1] : k[2];
            if (p0.x >= p1.x && p0.y >= p1.y) B = (p0.x >= p2.x && p0.y >= p2.y) ? k[0] : k[2];
            else B = (p1.x >= p2.x && p1.y >= p2.y) ? k[1] : k[2];
            C = (k[0] != A && k[0] != B) ? k[0] : (k[1] != A && k[1] != B) ? k[1] : k[2];
            C2 = (prev[0] != A && prev[0] != B) ? prev[0] : (prev[1] != A && prev[1] != B) ? prev[1] : prev[2];
            const SDL_FPoint a = pos(A), b = pos(B);
            // A slanted triangle may have no true least or greatest corner, and the choice above
            // then falls on an arbitrary one. This test catches it: each remaining corner must
            // take one coordinate from A and the other from B.
            for (int third : {C, C2}) {
                const SDL_FPoint c = pos(third);
                if (!((a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x))) quad = false;
            }
        }
        if (quad) {
            // A copy carries a single tint, so corners of differing colours must stay triangles.
            for (int n : {B, C, C2})
                if (std::memcmp(&v[static_cast<size_t>(A)].color, &v[static_cast<size_t>(n)].color, 4) != 0) quad = false;
        }
        if (quad) {
            const SDL_Vertex &a = v[static_cast<size_t>(A)], &b = v[static_cast<size_t>(B)];
            const SDL_Color col = v[static_cast<size_t>(k[0])].color;
            SDL_Rect s;
            s.x = static_cast<int>(a.tex_coord.x * tw);
            s.y = static_cast<int>(a.tex_coord.y * th);
            // The size is measured from the already truncated start. On a texture 10 wide, 0.25 to
            // 0.75 starts at 2 and is 7.5 - 2 = 5.5, cut to 5.
            s.w = static_cast<int>(b.tex_coord.x * tw - static_cast<float>(s.x));
            s.h = static_cast<int>(b.tex_coord.y * th - static_cast<float>(s.y));
            const SDL_FRect d{a.position.x, a.position.y, b.position.x - a.position.x, b.position.y - a.position.y};
            if (s.w != 0 && s.h != 0) {
                if (s.w > 0 && s.h > 0) {
                    Copy(src, &s, dst, clip, &d, Paint{col, paint.blend});
                } else {
                    const bool flipX = s.w < 0, flipY = s.h < 0;
                    // A negative size means the texture runs backwards across the rectangle. Start
                    // 8 with width -8 becomes start 0 with width 8, and the direction lives on in
                    // the flag.
                    if (flipX) s.w = -s.w, s.x -= s.w;
                    if (flipY) s.h = -s.h, s.y -= s.h;
                    FlipCopy(src, s, dst, d, Paint{col, paint.blend}, flipX, flipY);
                }
            } else if (d.w != 0 && d.h != 0) {
                // The corners span no whole texel in at least one direction, so the rectangle is
                // filled with the vertex colour, alpha-blended whatever blend `paint` asks for.
                FillRects(dst, clip, std::span<const SDL_FRect>(&d, 1), col, SDL_BLENDMODE_BLEND);
            }
            SDL_SetClipRect(dst, clip);
            // Both triangles are used up, so the next one starts a new pair instead of being
            // matched against this rectangle.
            prev[0] = -1;
        } else {
            // No pair: the waiting triangle is drawn and the current one takes its place, which
            // keeps the drawing order.
            if (prev[0] != -1) Triangle(src, dst, v, prev[0], prev[1], prev[2], paint.blend);
            std::copy(k, k + 3, prev);
        }
    }
    // The last triangle has no successor to pair with and would be lost without this.
    if (prev[0] != -1) Triangle(src, dst, v, prev[0], prev[1], prev[2], paint.blend);
}

} // namespace eng::SoftRender
