#include "platform/render/SoftBlit.h"

#include "platform/render/SimdPath.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TAMBLO_AVX2 1
#endif

// Notes.
// - SDL picks its loop by case, and the cases round differently: a plain
//   blended copy shifts by 8 (its "pixel alpha" blitters), while a modulated
//   or additive one divides by 255 (its generated blitters). Each is kept.
// - x / 255 for x up to 65535 equals (x * 0x8081) >> 23; on 16-bit lanes
//   that is the high half of x * 0x8081 shifted by 7, so four pixels go at
//   once (SSE2, which every x86-64 has). The scalar loops finish each row
//   and are all that other machines run.
// - Where the processor has AVX2 (checked once), the modulated blend takes
//   eight pixels at once with the same lane arithmetic.
// - Each loop asks SimdPath which sets it may use, once per call, so that a
//   test can run the narrower loops over whole rows.
// - SDL's plain blend of swapped channels adds (s - d) * a >> 8 to d in
//   wrapping 32-bit words; per channel that is (d * (256 - a) + s * a) >> 8
//   exactly, which fits 16 bits.

namespace eng::SoftBlit {
namespace {

inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

inline __m128i SwapRedBlue4(__m128i p) {
    const __m128i keep = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    return _mm_or_si128(_mm_and_si128(p, keep),
                        _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low), _mm_slli_epi32(_mm_and_si128(p, low), 16)));
}

// Each pixel's alpha lane copied into its four lanes (16-bit, two pixels).
inline __m128i SpreadAlpha(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two ARGB pixels as 16-bit lanes: the generated blitters' blend of a
// modulated source (already in ARGB order) over the destination.
inline __m128i BlendModulated2(__m128i s, __m128i d, __m128i mod, __m128i alphaLane) {
    s = Div255x8(_mm_mullo_epi16(s, mod));
    const __m128i a = SpreadAlpha(s);
    const __m128i pre = Div255x8(_mm_mullo_epi16(s, a));
    s = _mm_or_si128(_mm_andnot_si128(alphaLane, pre), _mm_and_si128(alphaLane, s));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255x8(_mm_mullo_epi16(d, inv)));
}

// Two pixels of SDL's plain blend (16-bit lanes, source in ARGB order);
// `swapped` picks the blend of the blitter for the other channel order.
template <bool swapped>
inline __m128i BlendPlain2(__m128i s, __m128i d, __m128i alphaLane) {
    const __m128i a = SpreadAlpha(s);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i restOfDst = _mm_srli_epi16(_mm_mullo_epi16(d, inv), 8);
    if constexpr (swapped) {
        const __m128i colours = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a)), _mm_mullo_epi16(s, a)), 8);
        const __m128i alpha = _mm_add_epi16(a, restOfDst);
        return _mm_or_si128(_mm_andnot_si128(alphaLane, colours), _mm_and_si128(alphaLane, alpha));
    } else {
        const __m128i k = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, k), 8), restOfDst);
    }
}

// Four pixels of SDL's plain blend: clear ones keep the destination, opaque
// ones take the source.
template <bool swapped>
inline __m128i BlendPlain4(__m128i sp, __m128i dp) {
    const __m128i zero = _mm_setzero_si128(), alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i amask = _mm_set1_epi32(int(0xff000000u));
    const __m128i alpha = _mm_and_si128(sp, amask);
    if constexpr (swapped) sp = SwapRedBlue4(sp);
    const __m128i mixed = _mm_packus_epi16(BlendPlain2<swapped>(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), alphaLane),
                                           BlendPlain2<swapped>(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), alphaLane));
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero), opaque = _mm_cmpeq_epi32(alpha, amask);
    const __m128i chosen = _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, mixed));
    return _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, chosen));
}
#endif

// The generated blitters' blend, with modulation: premultiply by the
// (modulated) alpha, then source plus the rest of the destination.
#if defined(TAMBLO_AVX2)
__attribute__((target("avx2"))) inline __m256i Div255x16(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i BlendModulated4(__m256i s, __m256i d, __m256i mod, __m256i alphaLane) {
    s = Div255x16(_mm256_mullo_epi16(s, mod));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i pre = Div255x16(_mm256_mullo_epi16(s, a));
    s = _mm256_or_si256(_mm256_andnot_si256(alphaLane, pre), _mm256_and_si256(alphaLane, s));
    const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(s, Div255x16(_mm256_mullo_epi16(d, inv)));
}

// Eight pixels at a time of a row; returns how many it took.
template <Layout L>
__attribute__((target("avx2"))) int BlendModulatedRowAvx2(const uint32_t* s, uint32_t* o, int w, const CopyDef& d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mod = _mm256_set_epi16(short(d.a), short(d.r), short(d.g), short(d.b), short(d.a), short(d.r),
                                         short(d.g), short(d.b), short(d.a), short(d.r), short(d.g), short(d.b),
                                         short(d.a), short(d.r), short(d.g), short(d.b));
    const __m256i alphaLane = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i keep = _mm256_set1_epi32(int(0xff00ff00u)), low = _mm256_set1_epi32(0xff);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if constexpr (L == Layout::Abgr)
            sp = _mm256_or_si256(_mm256_and_si256(sp, keep),
                                 _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(sp, 16), low),
                                                 _mm256_slli_epi32(_mm256_and_si256(sp, low), 16)));
        const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o + x));
        const __m256i lo = BlendModulated4(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero), mod, alphaLane);
        const __m256i hi = BlendModulated4(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero), mod, alphaLane);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + x), _mm256_packus_epi16(lo, hi));
    }
    return x;
}
#endif

template <Layout L>
void BlendModulated(const CopyDef& d) {
    const uint32_t mr = d.r, mg = d.g, mb = d.b, ma = d.a;
    [[maybe_unused]] const SimdPath::Path path = SimdPath::Current();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr), short(mg), short(mb));
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
#endif
    for (int y = 0; y < d.h; ++y) {
        const uint32_t* s = d.src + static_cast<std::ptrdiff_t>(y) * d.srcStride;
        uint32_t* o = d.dst + static_cast<std::ptrdiff_t>(y) * d.dstStride;
        int x = 0;
#if defined(TAMBLO_AVX2)
        if (path >= SimdPath::Path::Avx2) x = BlendModulatedRowAvx2<L>(s, o, d.w, d);
#endif
#if defined(__SSE2__)
        for (; path >= SimdPath::Path::Sse2 && x + 4 <= d.w; x += 4) {
            __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            if constexpr (L == Layout::Abgr) sp = SwapRedBlue4(sp);
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + x));
            const __m128i lo = BlendModulated2(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod, alphaLane);
            const __m128i hi = BlendModulated2(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod, alphaLane);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < d.w; ++x) {
            const uint32_t sp = s[x], dp = o[x];
            uint32_t sr = L == Layout::Argb ? (sp >> 16) & 0xff : sp & 0xff;
            uint32_t sg = (sp >> 8) & 0xff;
            uint32_t sb = L == Layout::Argb ? sp & 0xff : (sp >> 16) & 0xff;
            uint32_t sa = sp >> 24;
            sr = Div255(sr * mr);
            sg = Div255(sg * mg);
            sb = Div255(sb * mb);
            sa = Div255(sa * ma);
            // Premultiplying by 255 changes nothing, so no test for opaque.
            sr = Div255(sr * sa);
            sg = Div255(sg * sa);
            sb = Div255(sb * sa);
            const uint32_t inv = 255 - sa;
            const uint32_t dr = sr + Div255(inv * ((dp >> 16) & 0xff));
            const uint32_t dg = sg + Div255(inv * ((dp >> 8) & 0xff));
            const uint32_t db = sb + Div255(inv * (dp & 0xff));
            const uint32_t da = sa + Div255(inv * (dp >> 24));
            o[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

// SDL's plain per-pixel alpha blend between same-order pixels: each colour
// channel and the alpha are (s * a >> 8) + (d * (255 - a) >> 8); clear
// pixels are skipped and opaque ones copied.
inline uint32_t PlainPixel(uint32_t sp, uint32_t dp) {
    const uint32_t a = sp >> 24, inv = a ^ 0xff;
    auto lane = [&](int shift, uint32_t k) {
        const uint32_t v = ((((sp >> shift) & 0xff) * k) >> 8) + ((((dp >> shift) & 0xff) * inv) >> 8);
        return (v > 255 ? 255 : v) << shift;
    };
    const uint32_t mixed = lane(24, 255) | lane(16, a) | lane(8, a) | lane(0, a);
    return a == 0 ? dp : a == 255 ? sp : mixed;
}

// SDL's per-pixel alpha blend from the other channel order: red and blue
// move together in one word, green alone, with the blitter's own wrapping
// arithmetic; clear pixels are skipped, opaque ones swapped and copied.
inline uint32_t PlainPixelSwapped(uint32_t sp, uint32_t dp) {
    const uint32_t a = sp >> 24;
    uint32_t s1 = sp & 0xff00ff;
    s1 = (s1 >> 16) | (s1 << 16);
    const uint32_t sgreen = sp & 0xff00;
    uint32_t d1 = dp & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ff;
    uint32_t dgreen = dp & 0xff00;
    dgreen = (dgreen + ((sgreen - dgreen) * a >> 8)) & 0xff00;
    const uint32_t da = a + ((dp >> 24) * (a ^ 0xff) >> 8);
    const uint32_t mixed = d1 | dgreen | (da << 24);
    return a == 0 ? dp : a == 255 ? (0xff000000u | sgreen | s1) : mixed;
}

template <bool swapped>
void BlendPlain(const CopyDef& d) {
    [[maybe_unused]] const bool sse2 = SimdPath::Current() >= SimdPath::Path::Sse2;
    for (int y = 0; y < d.h; ++y) {
        const uint32_t* s = d.src + static_cast<std::ptrdiff_t>(y) * d.srcStride;
        uint32_t* o = d.dst + static_cast<std::ptrdiff_t>(y) * d.dstStride;
        int x = 0;
#if defined(__SSE2__)
        for (; sse2 && x + 4 <= d.w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), BlendPlain4<swapped>(sp, dp));
        }
#endif
        for (; x < d.w; ++x) o[x] = swapped ? PlainPixelSwapped(s[x], o[x]) : PlainPixel(s[x], o[x]);
    }
}

template <Layout L>
void AddModulated(const CopyDef& d) {
    const uint32_t mr = d.r, mg = d.g, mb = d.b, ma = d.a;
    for (int y = 0; y < d.h; ++y) {
        const uint32_t* s = d.src + static_cast<std::ptrdiff_t>(y) * d.srcStride;
        uint32_t* o = d.dst + static_cast<std::ptrdiff_t>(y) * d.dstStride;
        for (int x = 0; x < d.w; ++x) {
            const uint32_t sp = s[x], dp = o[x];
            uint32_t sr = L == Layout::Argb ? (sp >> 16) & 0xff : sp & 0xff;
            uint32_t sg = (sp >> 8) & 0xff;
            uint32_t sb = L == Layout::Argb ? sp & 0xff : (sp >> 16) & 0xff;
            const uint32_t sa = Div255((sp >> 24) * ma);
            sr = Div255(Div255(sr * mr) * sa);
            sg = Div255(Div255(sg * mg) * sa);
            sb = Div255(Div255(sb * mb) * sa);
            auto sat = [](uint32_t v) { return v > 255 ? 255u : v; };
            const uint32_t dr = sat(sr + ((dp >> 16) & 0xff));
            const uint32_t dg = sat(sg + ((dp >> 8) & 0xff));
            const uint32_t db = sat(sb + (dp & 0xff));
            o[x] = (dp & 0xff000000u) | (dr << 16) | (dg << 8) | db;
        }
    }
}

} // namespace

void BlendCopy(const CopyDef& def) {
    if (def.w <= 0 || def.h <= 0) return;
    const bool modulated = (def.r & def.g & def.b & def.a) != 255;
    if (!modulated && !def.divide) {
        if (def.layout == Layout::Argb) BlendPlain<false>(def);
        else BlendPlain<true>(def);
        return;
    }
    if (def.layout == Layout::Argb) BlendModulated<Layout::Argb>(def);
    else BlendModulated<Layout::Abgr>(def);
}

void AddCopy(const CopyDef& def) {
    if (def.w <= 0 || def.h <= 0) return;
    if (def.layout == Layout::Argb) AddModulated<Layout::Argb>(def);
    else AddModulated<Layout::Abgr>(def);
}

void BlendFill(uint32_t* dst, int dstStride, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint32_t pr = Div255(uint32_t{r} * a), pg = Div255(uint32_t{g} * a), pb = Div255(uint32_t{b} * a);
    const uint32_t inv = 255u - a;
    [[maybe_unused]] const bool sse2 = SimdPath::Current() >= SimdPath::Path::Sse2;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), inv16 = _mm_set1_epi16(short(inv));
    const __m128i add = _mm_set_epi16(short(a), short(pr), short(pg), short(pb), short(a), short(pr), short(pg), short(pb));
#endif
    for (int y = 0; y < h; ++y) {
        uint32_t* o = dst + static_cast<std::ptrdiff_t>(y) * dstStride;
        int x = 0;
#if defined(__SSE2__)
        for (; sse2 && x + 4 <= w; x += 4) {
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + x));
            const __m128i lo = _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), inv16)), add);
            const __m128i hi = _mm_add_epi16(Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), inv16)), add);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < w; ++x) {
            const uint32_t dp = o[x];
            const uint32_t dr = Div255(inv * ((dp >> 16) & 0xff)) + pr;
            const uint32_t dg = Div255(inv * ((dp >> 8) & 0xff)) + pg;
            const uint32_t db = Div255(inv * (dp & 0xff)) + pb;
            const uint32_t da = Div255(inv * (dp >> 24)) + a;
            o[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
        }
    }
}

} // namespace eng::SoftBlit
