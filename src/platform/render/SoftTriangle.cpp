/*
 * Draws one textured triangle into an ARGB surface. Blit turns the corners into three edge
 * functions that serve both as inside tests and as the corners' weights, clips the bounding box,
 * and hands its rows to the row workers. In a row, Limit narrows the span once per edge and the
 * texel coordinates are then stepped across it. Spans of one tint that blend or add are gathered
 * into a buffer and passed to SoftBlit; the rest are written pixel by pixel, through Shade unless
 * they are plain copies.
 */
#include "platform/render/SoftTriangle.h"

#include "platform/render/RowWorkers.h"
#include "platform/render/SoftBlit.h"
#include "platform/render/SoftRender.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Notes.
// - Corners are in half pixels and a pixel is sampled at its centre, so
//   every edge function moves by an even step per pixel; a pixel is inside
//   when all three, biased by the top-left rule, are not negative.
// - A texel coordinate is (w0 * a + w1 * b + c) / area, truncated. Inside
//   the triangle the numerator is a mix of texel coordinates with weights
//   that are not negative, so it never goes below zero and the quotient can
//   be stepped along a row by whole steps and a remainder, which gives the
//   same integers as dividing at every pixel.

namespace eng::SoftTriangle {
namespace {

constexpr int kFpBits = 1;

// Twice the signed area of a, b and the point. With y pointing down it is positive when the three
// run clockwise on screen.
int Cross(const SDL_Point& a, const SDL_Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Clockwise with y down, a top edge runs rightwards and a left edge runs upwards; the other
// winding reverses both.
bool TopLeft(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// Truncating division by 255 without a divide, for products of two bytes: 254 gives 0, 255 gives 1
// and 65025 gives 255. At that maximum the multiplication still fits 32 bits.
inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// Narrows [lo, hi) to the x where row + x * step + bias >= 0.
void Limit(int64_t row, int64_t step, int bias, int& lo, int& hi) {
    // Called once per edge on the same lo and hi, so the spans intersect. With row 48, step -16
    // and bias -1, v is 47 and the last x is 47 / 16 = 2, so hi becomes 3; x = 3 would lie exactly
    // on the edge and is left out.
    const int64_t v = row + bias;
    if (step == 0) {
        if (v < 0) hi = lo;
        return;
    }
    if (step > 0) {
        if (v >= 0) return;
        // Division rounded up: the first x at which the value is no longer negative. Clamping to
        // hi before the cast keeps it within int and leaves an empty span when the edge is never
        // reached.
        const int64_t first = (-v + step - 1) / step;
        if (first > lo) lo = static_cast<int>(std::min<int64_t>(first, hi));
        return;
    }
    if (v < 0) {
        hi = lo;
        return;
    }
    const int64_t last = v / -step;
    if (last + 1 < hi) hi = static_cast<int>(std::max<int64_t>(last + 1, lo));
}

// A truncated quotient of a numerator that grows by a fixed step, stepped
// without dividing; exact while the numerator stays at zero or above.
struct Stepper {
    int64_t q, r, dq, dr, den;
    Stepper(int64_t n, int64_t dn, int64_t d) : q(n / d), r(n % d), dq(dn / d), dr(dn % d), den(d) {
        // Turns the truncated step into a floored one, so the remainder stays in [0, den) and one
        // carry per step is enough. For 10 / 4 stepping by -3, q and r start at 2 and 2, with dq
        // -1 and dr 1; the next values are 1 (7 / 4) and 1 (4 / 4).
        if (dr < 0) {
            dr += den;
            --dq;
        }
    }
    int Value() const { return static_cast<int>(q); }
    void Next() {
        q += dq;
        r += dr;
        if (r >= den) {
            r -= den;
            ++q;
        }
    }
};

struct Shading {
    SDL_BlendMode blend;
    bool modColor, modAlpha;
};

// The renderer's per-pixel rule for a textured triangle: modulate, then
// premultiply when blending or adding, then combine with the destination.
inline uint32_t Shade(uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa, uint32_t dp, const Shading& s,
                      uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    // Tinting comes first because the blend and add cases multiply by the already modulated alpha.
    if (s.modColor) {
        sr = Div255(sr * mr);
        sg = Div255(sg * mg);
        sb = Div255(sb * mb);
    }
    if (s.modAlpha) sa = Div255(sa * ma);
    uint32_t dr = (dp >> 16) & 0xff, dg = (dp >> 8) & 0xff, db = dp & 0xff, da = dp >> 24;
    switch (s.blend) {
    case SDL_BLENDMODE_BLEND: {
        sr = Div255(sr * sa);
        sg = Div255(sg * sa);
        sb = Div255(sb * sa);
        const uint32_t inv = 255 - sa;
        // Cannot pass 255: the first term is at most sa and the second at most 255 - sa. Source
        // 200 at alpha 128 over 100 gives 100 + 49 = 149.
        dr = sr + Div255(inv * dr);
        dg = sg + Div255(inv * dg);
        db = sb + Div255(inv * db);
        da = sa + Div255(inv * da);
        break;
    }
    // The destination's alpha is kept here, and sums need the clamp because nothing scales the
    // destination down.
    case SDL_BLENDMODE_ADD:
        sr = Div255(sr * sa);
        sg = Div255(sg * sa);
        sb = Div255(sb * sa);
        dr = std::min(255u, sr + dr);
        dg = std::min(255u, sg + dg);
        db = std::min(255u, sb + db);
        break;
    default:
        dr = sr;
        dg = sg;
        db = sb;
        da = sa;
        break;
    }
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

} // namespace

// The corners are taken by value because their texel coordinates are adjusted below. False means
// the formats or blend mode are not handled and nothing was drawn; true also covers a triangle
// with no area or one wholly clipped away.
bool Blit(SDL_Surface* src, SDL_Surface* dst, Corner c0, Corner c1, Corner c2, SDL_BlendMode blend) {
    const Uint32 sf = src->format->format;
    if (dst->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        (sf != SDL_PIXELFORMAT_ARGB8888 && sf != SDL_PIXELFORMAT_ABGR8888) ||
        (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD))
        return false;
    const SDL_Point &d0 = c0.dst, &d1 = c1.dst, &d2 = c2.dst;
    int area = Cross(d0, d1, d2.x, d2.y);
    if (area == 0) return true;

    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    const bool uniform = same(c0.color, c1.color) && same(c1.color, c2.color);

    SDL_Rect box;
    {
        const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
        const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
        box = {minX >> kFpBits, minY >> kFpBits, (maxX - minX) >> kFpBits, (maxY - minY) >> kFpBits};
    }
    // Texel coordinates reach their maximum, so the far edge moves in by one.
    {
        const int minX = std::min({c0.src.x, c1.src.x, c2.src.x}), maxX = std::max({c0.src.x, c1.src.x, c2.src.x});
        const int minY = std::min({c0.src.y, c1.src.y, c2.src.y}), maxY = std::max({c0.src.y, c1.src.y, c2.src.y});
        // The limits were taken before the loop, so each corner on the far edge moves exactly
        // once: coordinates 0, 0 and 64 become 0, 0 and 63. When all corners share one column or
        // row, that axis is left alone.
        for (Corner* c : {&c0, &c1, &c2}) {
            if (maxX > minX && c->src.x == maxX) --c->src.x;
            if (maxY > minY && c->src.y == maxY) --c->src.y;
        }
    }
    const bool modulated = uniform ? (c0.color.r != 255 || c0.color.g != 255 || c0.color.b != 255 || c0.color.a != 255)
                                   : true;
    {
        const SDL_Rect whole{0, 0, dst->w, dst->h};
        SDL_IntersectRect(&box, &whole, &box);
        SDL_Rect clip;
        SDL_GetClipRect(dst, &clip);
        // Clipping comes before the edge functions are evaluated, so they start at the corner of
        // the clipped box and the row and column counters below are relative to it.
        SDL_IntersectRect(&box, &clip, &box);
    }
    if (box.w <= 0 || box.h <= 0) return true;

    const bool clockwise = area > 0;
    area = std::abs(area);
    // Change of each edge function for one pixel to the right; the shift is there because a pixel
    // is two half-pixel units. The _x values after them are the changes for one row down.
    int d2d1_y = (d1.y - d2.y) << kFpBits, d0d2_y = (d2.y - d0.y) << kFpBits, d1d0_y = (d0.y - d1.y) << kFpBits;
    int d1d2_x = (d2.x - d1.x) << kFpBits, d2d0_x = (d0.x - d2.x) << kFpBits, d0d1_x = (d1.x - d0.x) << kFpBits;
    const SDL_Point &s0 = c0.src, &s1 = c1.src, &s2 = c2.src;
    const int s2s0_x = s0.x - s2.x, s2s1_x = s1.x - s2.x, s2s0_y = s0.y - s2.y, s2s1_y = s1.y - s2.y;
    const int px = (box.x << kFpBits) + (1 << kFpBits) / 2, py = (box.y << kFpBits) + (1 << kFpBits) / 2;
    // Each function is built on the edge opposite its corner, so it is that corner's weight, and
    // the three sum to the area. For corners (0,0), (8,0) and (0,8) the first pixel centre is
    // (1,1), with weights 48, 8 and 8 of 64.
    int w0_row = Cross(d1, d2, px, py), w1_row = Cross(d2, d0, px, py), w2_row = Cross(d0, d1, px, py);
    // Flipping every sign for the other winding makes inside mean not negative in both cases, to
    // go with the absolute area.
    if (!clockwise) {
        d2d1_y = -d2d1_y, d0d2_y = -d0d2_y, d1d0_y = -d1d0_y;
        d1d2_x = -d1d2_x, d2d0_x = -d2d0_x, d0d1_x = -d0d1_x;
        w0_row = -w0_row, w1_row = -w1_row, w2_row = -w2_row;
    }
    // A pixel centre exactly on an edge is kept only for a top or left edge, so two triangles
    // sharing that edge do not both draw it, which would show when blending.
    const int bias0 = TopLeft(d1, d2, clockwise) ? 0 : -1;
    const int bias1 = TopLeft(d2, d0, clockwise) ? 0 : -1;
    const int bias2 = TopLeft(d0, d1, clockwise) ? 0 : -1;
    // The third weight is replaced by area - w0 - w1, which leaves corner 2's texel times the area
    // as the constant term and the differences from corner 2 as factors.
    const int64_t sx_area = static_cast<int64_t>(s2.x) * area, sy_area = static_cast<int64_t>(s2.y) * area;

    const bool abgr = sf == SDL_PIXELFORMAT_ABGR8888;
    // Texels can be stored unchanged only if nothing is blended or tinted and the channel order
    // already matches the destination.
    const bool plainCopy = blend == SDL_BLENDMODE_NONE && !abgr && !modulated && uniform;
    Shading shading{blend, false, false};
    for (const Corner* c : {&c0, &c1, &c2}) {
        shading.modColor |= c->color.r != 255 || c->color.g != 255 || c->color.b != 255;
        shading.modAlpha |= c->color.a != 255;
    }
    const auto* srcBytes = static_cast<const uint8_t*>(src->pixels);
    auto* dstBytes = static_cast<uint8_t*>(dst->pixels);
    // What the texel numerators gain per pixel to the right; the two steppers divide this by the
    // area once per span.
    const int64_t dnx = static_cast<int64_t>(d2d1_y) * s2s0_x + static_cast<int64_t>(d0d2_y) * s2s1_x;
    const int64_t dny = static_cast<int64_t>(d2d1_y) * s2s0_y + static_cast<int64_t>(d0d2_y) * s2s1_y;

    // Uniformly tinted and blended or added: the texels of a span are
    // gathered and blended as a copy is, by the same exact loops.
    const bool gather = uniform && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD);
    const SoftBlit::Layout layout = abgr ? SoftBlit::Layout::Abgr : SoftBlit::Layout::Argb;
    auto texelAt = [&](int tx, int ty) {
        return reinterpret_cast<const uint32_t*>(srcBytes + static_cast<std::ptrdiff_t>(ty) * src->pitch)[tx];
    };
    auto rows = [&](int first, int last) {
        // Each thread keeps its own buffer and reuses it from span to span, so rows drawn in
        // parallel do not share it.
        thread_local std::vector<uint32_t> texels;
        int64_t written = 0;
        // Adds the tally to the shared counter once per range of rows, when the range ends, rather
        // than once per span.
        struct Counted {
            int64_t& n;
            ~Counted() { SoftRender::CountWritten(static_cast<uint64_t>(n)); }
        } counted{written};
        for (int y = first; y < last; ++y) {
            const int64_t w0Row = w0_row + static_cast<int64_t>(y) * d1d2_x;
            const int64_t w1Row = w1_row + static_cast<int64_t>(y) * d2d0_x;
            const int64_t w2Row = w2_row + static_cast<int64_t>(y) * d0d1_x;
            int lo = 0, hi = box.w;
            // A row with weights 48, 8 and 8 and steps -16, 16 and 0 keeps x from 0 to 2, provided
            // the first edge is neither top nor left.
            Limit(w0Row, d2d1_y, bias0, lo, hi);
            Limit(w1Row, d0d2_y, bias1, lo, hi);
            Limit(w2Row, d1d0_y, bias2, lo, hi);
            if (lo >= hi) continue;
            written += hi - lo;
            auto* out = reinterpret_cast<uint32_t*>(dstBytes + static_cast<std::ptrdiff_t>(box.y + y) * dst->pitch) + box.x;
            int64_t a0 = w0Row + static_cast<int64_t>(lo) * d2d1_y;
            int64_t a1 = w1Row + static_cast<int64_t>(lo) * d0d2_y;
            int64_t a2 = w2Row + static_cast<int64_t>(lo) * d1d0_y;
            const int64_t nx = a0 * s2s0_x + a1 * s2s1_x + sx_area, ny = a0 * s2s0_y + a1 * s2s1_y + sy_area;
            const int64_t last = hi - 1 - lo;
            // The numerators are linear in x, so if both ends of the span are not negative,
            // nothing between them is. Otherwise the steppers are given 0, their values are
            // ignored, and each pixel is divided.
            const bool stepped = nx >= 0 && ny >= 0 && nx + last * dnx >= 0 && ny + last * dny >= 0;
            Stepper tx(stepped ? nx : 0, dnx, area), ty(stepped ? ny : 0, dny, area);
            // Exact by construction: the renderer's own division, pixel by pixel.
            auto divided = [&](int64_t w0, int64_t w1, int64_t n, int a, int b) {
                return static_cast<int>((w0 * a + w1 * b + n) / area);
            };
            // One colour serves the whole span here, so the third weight is not stepped; it is
            // needed only for colours that differ between corners.
            if (gather) {
                texels.resize(static_cast<size_t>(hi - lo));
                for (int i = 0; i < hi - lo; ++i, tx.Next(), ty.Next(), a0 += d2d1_y, a1 += d0d2_y) {
                    texels[static_cast<size_t>(i)] =
                        stepped ? texelAt(tx.Value(), ty.Value())
                                : texelAt(divided(a0, a1, sx_area, s2s0_x, s2s1_x), divided(a0, a1, sy_area, s2s0_y, s2s1_y));
                }
                SoftBlit::CopyDef def;
                def.src = texels.data();
                // out already points at the box's left column, so only lo is added.
                def.dst = out + lo;
                def.w = hi - lo;
                def.h = 1;
                def.layout = layout;
                def.r = c0.color.r, def.g = c0.color.g, def.b = c0.color.b, def.a = c0.color.a;
                def.divide = true;
                if (blend == SDL_BLENDMODE_BLEND) SoftBlit::BlendCopy(def);
                else SoftBlit::AddCopy(def);
                continue;
            }
            for (int x = lo; x < hi; ++x, tx.Next(), ty.Next(), a0 += d2d1_y, a1 += d0d2_y, a2 += d1d0_y) {
                const uint32_t texel =
                    stepped ? texelAt(tx.Value(), ty.Value())
                            : texelAt(divided(a0, a1, sx_area, s2s0_x, s2s1_x), divided(a0, a1, sy_area, s2s0_y, s2s1_y));
                if (plainCopy) {
                    out[x] = texel;
                    continue;
                }
                uint32_t mr = c0.color.r, mg = c0.color.g, mb = c0.color.b, ma = c0.color.a;
                if (!uniform) {
                    // Weights inside the triangle are not negative and sum to the area, so the
                    // result stays between the corners' values. Weights 48, 8 and 8 of 64 with
                    // reds 255, 0 and 0 give 12240 / 64 = 191.
                    mr = static_cast<uint32_t>((a0 * c0.color.r + a1 * c1.color.r + a2 * c2.color.r) / area);
                    mg = static_cast<uint32_t>((a0 * c0.color.g + a1 * c1.color.g + a2 * c2.color.g) / area);
                    mb = static_cast<uint32_t>((a0 * c0.color.b + a1 * c1.color.b + a2 * c2.color.b) / area);
                    ma = static_cast<uint32_t>((a0 * c0.color.a + a1 * c1.color.a + a2 * c2.color.a) / area);
                }
                // ABGR holds red in the low byte; picking the channels by layout lets Shade always
                // pack ARGB.
                const uint32_t r = abgr ? texel & 0xff : (texel >> 16) & 0xff;
                const uint32_t b = abgr ? (texel >> 16) & 0xff : texel & 0xff;
                out[x] = Shade(r, (texel >> 8) & 0xff, b, texel >> 24, out[x], shading, mr, mg, mb, ma);
            }
        }
    };
    // The work estimate is half the box, since a triangle covers at most half of its own bounding
    // box.
    RowWorkers::Shared().Run(box.h, static_cast<int64_t>(box.w) * box.h / 2, rows);
    return true;
}

} // namespace eng::SoftTriangle
