/*
 * Resamples one rectangle of 32-bit pixels onto another. Linear checks the surfaces and
 * rectangles, has AxisOf plan both axes once, then hands ranges of destination rows to the row
 * workers. A row picks its two source rows and writes left pad, middle and right pad in that
 * order; the middle goes through MixPair when the SSE2 path is active and otherwise through Mix,
 * with the same result.
 */
#include "platform/render/SoftStretch.h"

#include "platform/render/RowWorkers.h"
#include "platform/render/SimdPath.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Notes.
// - Positions are 16.16 fixed point; the first destination pixel's centre is
//   mapped with SDL's rounding, and pixels mapped before the first source
//   pixel or past the last but one take the edge pixel (its "padding").
// - Each channel: L = c00 * (128 - fh) + c10 * fh for the left column, R the
//   same for the right, then (L * (128 - fw) + R * fw) >> 14.

namespace eng::SoftStretch {
namespace {

// MixPair depends on this width: 255 * 128 = 32640 still fits a signed 16-bit lane, while 255 *
// 256 would not.
constexpr int kPrecision = 7;
constexpr int kOne = 1 << kPrecision;

struct Axis {
    int start = 0, step = 0, leftPad = 0, rightPad = 0;
};

// Stretching 2 pixels to 4 gives step 32768 and start 16384 - 32768 = -16384. The positions are
// then -16384, 16384, 49152 and 81920: one left pad, two middle pixels with right-hand weights 32
// and 96 of 128, and one right pad.
Axis AxisOf(int srcN, int dstN) {
    Axis a;
    a.step = static_cast<int>((static_cast<uint32_t>(srcN) << 16) / static_cast<uint32_t>(dstN));
    int x0 = 1 << 15;
    const int64_t hi = static_cast<int64_t>(a.step) * (x0 >> 16), lo = static_cast<int64_t>(a.step) * (x0 & 0xffff);
    x0 = static_cast<int>(hi + ((lo + 0x8000) >> 16));
    x0 -= 1 << 15;
    a.start = x0;
    int sum = x0;
    for (int i = 0; i < dstN; ++i, sum += a.step) {
        // A source one pixel wide makes the limit -1, so a position that is not a left pad is a
        // right pad and no second pixel is ever needed.
        if (sum < 0) ++a.leftPad;
        else if (static_cast<int>(static_cast<uint32_t>(sum) >> 16) > srcN - 2) ++a.rightPad;
    }
    return a;
}

int Index(int fp) { return static_cast<int>(static_cast<uint32_t>(fp) >> 16); }
int Frac(int fp) { return (fp >> (16 - kPrecision)) & (kOne - 1); }

// Both weight pairs sum to 128, so a channel ends at 255 or less and cannot spill into its
// neighbour when shifted back into place.
inline uint32_t Mix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, uint32_t fw, uint32_t fh) {
    const uint32_t fh1 = kOne - fh, fw1 = kOne - fw;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t l = ((c00 >> shift) & 0xff) * fh1 + ((c10 >> shift) & 0xff) * fh;
        const uint32_t r = ((c01 >> shift) & 0xff) * fh1 + ((c11 >> shift) & 0xff) * fh;
        out |= ((l * fw1 + r * fw) >> (2 * kPrecision)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// The same mix for a pair of columns loaded side by side from each row.
inline uint32_t MixPair(__m128i top, __m128i bottom, int fw, __m128i fh0, __m128i fh1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), fh1),
                                    _mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), fh0));
    // Arguments run from the highest lane down: even lanes get the left column's weight and odd
    // lanes the right's, to match the interleaving below.
    const __m128i w = _mm_set_epi16(short(fw), short(kOne - fw), short(fw), short(kOne - fw), short(fw),
                                    short(kOne - fw), short(fw), short(kOne - fw));
    // Left and right columns' channels interleaved, then weighted and summed.
    const __m128i m = _mm_madd_epi16(_mm_unpacklo_epi16(k, _mm_unpackhi_epi64(k, k)), w);
    const __m128i d = _mm_srli_epi32(m, 2 * kPrecision);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(d, d), zero)));
}
#endif

} // namespace

bool Linear(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect) {
    if (src->format->format != dst->format->format || src->format->BytesPerPixel != 4 ||
        src->format->format == SDL_PIXELFORMAT_ARGB2101010 || SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst))
        return false;
    const SDL_Rect s = srcRect ? *srcRect : SDL_Rect{0, 0, src->w, src->h};
    const SDL_Rect d = dstRect ? *dstRect : SDL_Rect{0, 0, dst->w, dst->h};
    if (s.x < 0 || s.y < 0 || s.x + s.w > src->w || s.y + s.h > src->h) return false;
    if (d.x < 0 || d.y < 0 || d.x + d.w > dst->w || d.y + d.h > dst->h) return false;
    // An empty destination counts as done. This comes before AxisOf, which would otherwise divide
    // by zero.
    if (d.w <= 0 || d.h <= 0) return true;
    // 65535 is the largest size that AxisOf can shift left by 16 within 32 unsigned bits.
    if (s.w > 65535 || s.h > 65535 || d.w > 65535 || d.h > 65535 || s.w <= 0 || s.h <= 0) return false;

    const Axis ax = AxisOf(s.w, d.w), ay = AxisOf(s.h, d.h);
    const auto* base = static_cast<const uint8_t*>(src->pixels) + static_cast<std::ptrdiff_t>(s.y) * src->pitch +
                       static_cast<std::ptrdiff_t>(s.x) * 4;
    auto* out0 = static_cast<uint8_t*>(dst->pixels) + static_cast<std::ptrdiff_t>(d.y) * dst->pitch +
                 static_cast<std::ptrdiff_t>(d.x) * 4;
    const int middle = d.w - ax.leftPad - ax.rightPad;
    const int last = s.w - 1;
    [[maybe_unused]] const bool sse2 = SimdPath::Current() >= SimdPath::Path::Sse2;
    RowWorkers::Shared().Run(d.h, static_cast<int64_t>(d.w) * d.h, [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            // Computed from i rather than carried from the row before, so a range of rows can
            // start anywhere.
            const int fpH = ay.start + i * ay.step;
            const bool inside = !(i < ay.leftPad || i > d.h - 1 - ay.rightPad);
            const int row = inside ? Index(fpH) : (i < ay.leftPad ? 0 : s.h - 1);
            const uint32_t fh = inside ? static_cast<uint32_t>(Frac(fpH)) : 0;
            const auto* r0 = reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(row) * src->pitch);
            // An inside row is at most s.h - 2, so the row below it exists; a pad row is mixed
            // with itself.
            const auto* r1 = inside ? reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(r0) + src->pitch) : r0;
            auto* o = reinterpret_cast<uint32_t*>(out0 + static_cast<std::ptrdiff_t>(i) * dst->pitch);
            int x = 0;
            // Pads: all weight on one column, so the other is never read.
            for (; x < ax.leftPad; ++x) o[x] = Mix(r0[0], r0[0], r1[0], r1[0], 0, fh);
            int fpW = ax.start + ax.leftPad * ax.step;
            int k = 0;
#if defined(__SSE2__)
            const __m128i fh0 = _mm_set1_epi16(short(fh)), fh1 = _mm_set1_epi16(short(kOne - fh));
            // Loads columns c and c + 1 as one 8-byte read, which stays inside the row because
            // middle columns stop at s.w - 2. Without SSE2 selected, k stays 0 and the scalar loop
            // below takes the whole middle.
            for (; sse2 && k < middle; ++k, ++x, fpW += ax.step) {
                const int c = Index(fpW);
                const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + c));
                const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + c));
                o[x] = MixPair(top, bottom, Frac(fpW), fh0, fh1);
            }
#endif
            for (; k < middle; ++k, ++x, fpW += ax.step) {
                const int c = Index(fpW);
                o[x] = Mix(r0[c], r0[c + 1], r1[c], r1[c + 1], static_cast<uint32_t>(Frac(fpW)), fh);
            }
            for (; x < d.w; ++x) o[x] = Mix(r0[last], r0[last], r1[last], r1[last], kOne, fh);
        }
    });
    return true;
}

} // namespace eng::SoftStretch
