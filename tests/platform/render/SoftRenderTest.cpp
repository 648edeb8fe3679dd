// The headless device draws its own pixels; SDL's software renderer is the
// reference. Both devices get the same random calls (every kind of draw,
// blend, tint, clip, target, size and position the game uses and more) and
// must read back the same bytes, on each instruction set the pixel loops
// have on this machine (the wider ones otherwise leave the narrower only
// the ends of rows).
#include "RenderTestSupport.h"

#include "platform/render/SimdPath.h"
#include "platform/render/SoftBlit.h"
#include "platform/render/SoftRender.h"
#include "platform/render/SoftStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace eng {
namespace SimdPath {
// Test names and failures name the path, not its bytes.
void PrintTo(Path p, std::ostream* os) { *os << (p == Path::Scalar ? "Scalar" : p == Path::Sse2 ? "Sse2" : "Avx2"); }
} // namespace SimdPath

namespace {

using SimdPath::Path;

/// Every path this machine runs, narrowest first.
std::vector<Path> Paths() {
    std::vector<Path> all;
    // The comparison with Best() relies on the enumerators of Path rising with width. Where Best()
    // is Sse2, the result is Scalar and Sse2.
    for (Path p : {Path::Scalar, Path::Sse2, Path::Avx2})
        if (p <= SimdPath::Best()) all.push_back(p);
    return all;
}

// The result becomes part of test names below, where gtest accepts only letters, digits and
// underscores.
const char* Name(Path p) { return p == Path::Scalar ? "Scalar" : p == Path::Sse2 ? "Sse2" : "Avx2"; }

/// The loops narrowed to one path for a test, widest again after it.
class OnPath {
public:
    // The path is set for the whole process, not for this object, so two guards alive at once
    // would override each other.
    explicit OnPath(Path p) { SimdPath::Use(p); }
    // Goes back to the widest path and not to the one before, so an inner guard that ends also
    // widens the loops for the outer one.
    ~OnPath() { SimdPath::Use(SimdPath::Best()); }
    // A copy's destructor would widen the path while the first guard still counts on it.
    OnPath(const OnPath&) = delete;
    OnPath& operator=(const OnPath&) = delete;
};

// The source of all randomness here. The engine gives the same numbers for a seed everywhere, but
// the standard leaves the distributions to the library, so a failing seed repeats only with the
// same standard library.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    // Both ends are included and lo must not exceed hi: Int(-1, -1) gives -1.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
    bool Chance(float p) { return Real(0, 1) < p; }
    // Alpha as sprites have it: mostly clear or opaque, some in between.
    Uint8 Alpha() {
        // Of ten values, 0 to 2 give clear, 3 to 6 opaque and 7 to 9 something from 1 to 254, so
        // the two ends a blend may treat apart come up often.
        const int k = Int(0, 9);
        return k < 3 ? 0 : k < 7 ? 255 : static_cast<Uint8>(Int(1, 254));
    }
    float Channel() {
        // One draw in six is exactly 1 and one exactly 0, values that a continuous range would
        // hardly ever hit.
        const int k = Int(0, 5);
        return k == 0 ? 1.f : k == 1 ? 0.f : Real(0, 1);
    }
    // Braces evaluate from left to right, so the channels take their numbers in a fixed order.
    // Alpha is 1 in about half the tints: 0.4 outright, plus a sixth of the remaining 0.6.
    Color Tint() { return {Channel(), Channel(), Channel(), Chance(0.4f) ? 1.f : Channel()}; }
};

// The caller owns the surface and frees it. The format must have 32 bits a pixel, since pixels are
// written as Uint32.
SDL_Surface* RandomSurface(Rng& rng, int w, int h, Uint32 format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint8 a = rng.Alpha();
            // The pitch counts bytes, so the row is found through a byte pointer before the cast
            // to pixels. The three colour draws are function arguments, whose order the compiler
            // chooses; both devices read the one surface, so the comparison doesn't depend on it.
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                SDL_MapRGBA(s->format, Uint8(rng.Int(0, 255)), Uint8(rng.Int(0, 255)), Uint8(rng.Int(0, 255)), a);
        }
    return s;
}

// One device with what was made on it. The same index in both sides' textures must stand for the
// same picture. Members are destroyed from the last to the first, so the textures go before their
// device.
struct Side {
    std::unique_ptr<RenderDevice> device;
    std::vector<TexturePtr> textures;
    // Set while drawing goes into a target and null otherwise; Step hands it back with
    // ReleaseTarget.
    RenderTarget* target = nullptr;
};

// One random call, the same on both sides.
class Script {
public:
    explicit Script(unsigned seed) : m_rng(seed) {}

    // Draws the random values once and gives both devices the same definition, changing only the
    // texture pointer, since a texture belongs to its own device. Returns a short description of
    // the call for the failure message.
    std::string Step(Side& a, Side& b) {
        const int kind = m_rng.Int(0, 9);
        const Texture* ta = nullptr;
        const Texture* tb = nullptr;
        // -1 stands for no texture, and is the only result while there are no textures. The index
        // comes from side a alone, so b must hold as many.
        const int t = m_rng.Int(-1, static_cast<int>(a.textures.size()) - 1);
        if (t >= 0) ta = a.textures[t].get(), tb = b.textures[t].get();
        // Drawn ahead of the switch, so calls that have no use for a blend take numbers from the
        // generator too.
        const BlendMode blend = Blend();
        // Read from one side only; the tests create both devices with the same size.
        const PixelSizeI size = a.device->PixelSize();
        switch (kind) {
        case 0:
        case 1:
        case 2: {
            QuadDef q = Quad(size);
            q.blend = blend;
            q.texture = ta;
            a.device->DrawQuad(q);
            q.texture = tb;
            b.device->DrawQuad(q);
            // Quads have the most varied shapes, so their corners go into the message, enough to
            // repeat the failing one by hand.
            std::string corners;
            for (const Vec2& p : q.corners) corners += " " + std::to_string(p.x) + "," + std::to_string(p.y);
            return "quad of texture " + std::to_string(t) + ", blend " + std::to_string(int(blend)) + ", corners" + corners;
        }
        case 3: {
            // An image needs a texture. The step then draws nothing, but the numbers it has taken
            // stay taken, so the sequence remains fixed by the seed.
            if (!ta) return "none";
            ImageDef d{.texture = ta, .dest = Dest(size, *ta), .uv = Uv(), .tint = m_rng.Tint(), .blend = blend};
            a.device->DrawImage(d);
            d.texture = tb;
            b.device->DrawImage(d);
            return "image " + std::to_string(t);
        }
        case 4: {
            // The corner may lie up to 20 pixels outside the left and top edges, and the width may
            // reach beyond the right one, so edge clipping is covered as well.
            const RectDef r{.rect = {m_rng.Real(-20, size.w), m_rng.Real(-20, size.h), m_rng.Real(0, size.w), m_rng.Real(0, 60)},
                            .color = m_rng.Tint(),
                            .radius = m_rng.Chance(0.3f) ? m_rng.Real(0, 20) : 0.f,
                            .blend = blend};
            a.device->DrawRect(r);
            b.device->DrawRect(r);
            return "rect";
        }
        case 5: {
            QuadDef q = Quad(size);
            q.texture = ta;
            // The range runs past 1, so about one amount in eleven is more than a full fill. The
            // cast needs FillMethod to have the values 0, 1 and 2.
            FillDef f{.method = static_cast<FillMethod>(m_rng.Int(0, 2)), .amount = m_rng.Real(0, 1.1f)};
            a.device->DrawSpriteFilled(q, f);
            q.texture = tb;
            b.device->DrawSpriteFilled(q, f);
            return "filled";
        }
        case 6: {
            // Four times in ten this stays empty, and both devices are given no clip at all.
            std::optional<PixelRect> clip;
            if (m_rng.Chance(0.6f))
                clip = PixelRect{m_rng.Real(-10, size.w), m_rng.Real(-10, size.h), m_rng.Real(0, size.w), m_rng.Real(0, size.h)};
            a.device->SetClip(clip);
            b.device->SetClip(clip);
            return "clip";
        }
        case 7: {
            const CircleDef c{.center = {m_rng.Real(0, size.w), m_rng.Real(0, size.h)}, .radius = m_rng.Real(0, 40),
                              .color = m_rng.Tint(), .blend = blend};
            a.device->DrawCircle(c);
            b.device->DrawCircle(c);
            return "circle";
        }
        case 8: {
            // Into a target and back: drawn on the screen as a picture.
            for (Side* s : {&a, &b}) {
                // This kind works as a switch: its first turn opens a target on both sides, and
                // the steps after it draw there until its next turn goes back to the screen.
                if (!s->target) {
                    s->target = s->device->AcquireTarget(90, 70);
                    s->device->SetTarget(s->target);
                    // Gives both targets the same known contents to begin with. The half alpha
                    // lets the later blend onto the screen depend on the target's own alpha.
                    s->device->Clear(Color{0.2f, 0.1f, 0.3f, 0.5f});
                } else {
                    s->device->SetTarget(nullptr);
                }
            }
            // After opening, the target is current and the step ends here. Only the closing turn
            // goes on to draw the picture.
            if (!a.target || a.device->CurrentTarget()) return "target";
            ImageDef d{.texture = &a.target->GetTexture(), .dest = Dest(size, a.target->GetTexture()), .tint = m_rng.Tint(),
                       .blend = blend};
            a.device->DrawImage(d);
            d.texture = &b.target->GetTexture();
            b.device->DrawImage(d);
            // Released only after both sides have drawn from their targets. The null makes the
            // next turn open a new one.
            for (Side* s : {&a, &b}) s->device->ReleaseTarget(s->target), s->target = nullptr;
            return "target drawn";
        }
        default: {
            const Color c = m_rng.Tint();
            a.device->Clear(c);
            b.device->Clear(c);
            return "clear";
        }
        }
    }

    // Lets a test make its surfaces from the same generator, so that one seed fixes both pictures
    // and calls.
    Rng& Random() { return m_rng; }

private:
    BlendMode Blend() {
        // Out of ten, seven are Alpha, two Additive and one Copy.
        const int k = m_rng.Int(0, 9);
        return k < 7 ? BlendMode::Alpha : k < 9 ? BlendMode::Additive : BlendMode::Copy;
    }
    PixelRect Uv() {
        if (m_rng.Chance(0.6f)) return {0, 0, 1, 1};
        const float x = m_rng.Real(0, 0.5f), y = m_rng.Real(0, 0.5f);
        // The extent is bounded by what the start leaves over, so the rectangle stays within the
        // texture: x = 0.3 allows widths from 0.05 to 0.7.
        return {x, y, m_rng.Real(0.05f, 1 - x), m_rng.Real(0.05f, 1 - y)};
    }
    PixelRect Dest(PixelSizeI size, const Texture& t) {
        // One in three lands on whole pixels with no size given; the others get a fractional
        // position and each side scaled on its own, by 0.2 to 3.
        const int k = m_rng.Int(0, 2);
        const float x = k == 0 ? std::floor(m_rng.Real(-30, size.w)) : m_rng.Real(-30, size.w);
        const float y = k == 0 ? std::floor(m_rng.Real(-30, size.h)) : m_rng.Real(-30, size.h);
        if (k == 0) return {x, y, 0, 0};  // one to one
        return {x, y, t.Width() * m_rng.Real(0.2f, 3), t.Height() * m_rng.Real(0.2f, 3)};
    }
    QuadDef Quad(PixelSizeI size) {
        QuadDef q;
        const Vec2 c{m_rng.Real(-20, size.w + 20), m_rng.Real(-20, size.h + 20)};
        const Vec2 extent{m_rng.Real(0.5f, 160), m_rng.Real(0.5f, 160)};
        // Shape 0 is turned by any angle, 1 by a multiple of 90 degrees, 2 is upright at a
        // fractional place, and 3 is upright with whole centre and extent.
        const int shape = m_rng.Int(0, 3);
        const float degrees = shape == 0 ? m_rng.Real(-180, 180) : shape == 1 ? 90.f * m_rng.Int(0, 3) : 0.f;
        // RectCorners takes the centre and the full size, so shape 3 still has corners on half
        // pixels when the extent is odd: centre 10 and extent 5 reach from 7.5 to 12.5. An extent
        // below 1 is floored to 0, which gives a quad without area.
        q.corners = RectCorners(shape == 3 ? Vec2{std::floor(c.x), std::floor(c.y)} : c,
                                shape == 3 ? Vec2{std::floor(extent.x), std::floor(extent.y)} : extent, degrees);
        // Swapping both pairs mirrors the quad and reverses its winding without making its sides
        // cross.
        if (m_rng.Chance(0.15f)) std::swap(q.corners[0], q.corners[1]), std::swap(q.corners[2], q.corners[3]);
        q.uv = Uv();
        q.tint = m_rng.Tint();
        return q;
    }

    Rng m_rng;
};

::testing::AssertionResult SamePixels(const PixelImage& own, const PixelImage& sdl) {
    // The loop below indexes both images by one pair of dimensions, so these must agree first.
    if (own.Width() != sdl.Width() || own.Height() != sdl.Height()) return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0, fx = -1, fy = -1;
    for (int y = 0; y < own.Height(); ++y)
        for (int x = 0; x < own.Width(); ++x)
            if (std::memcmp(own.Bytes().data() + (static_cast<size_t>(y) * own.Width() + x) * 4,
                            sdl.Bytes().data() + (static_cast<size_t>(y) * sdl.Width() + x) * 4, 4) != 0) {
                // Keeps the first difference in row order and goes on counting, as the total tells
                // a stray pixel from a wrong shape.
                if (differing++ == 0) fx = x, fy = y;
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first at " << fx << "," << fy << ": own "
                                         << test::Describe(own.At(fx, fy)) << ", SDL " << test::Describe(sdl.At(fx, fy));
}

class SoftRenderMatchesSdl : public ::testing::TestWithParam<std::tuple<Path, unsigned>> {
protected:
    // As a fixture member it is set before the test body runs and undone after the body's devices
    // are gone, so their whole life is spent on one path.
    OnPath path{std::get<0>(GetParam())};
    unsigned Seed() const { return std::get<1>(GetParam()); }
};

TEST_P(SoftRenderMatchesSdl, RandomCallsGiveTheSameBytes) {
    Side own{RenderDevice::Create({.width = 160, .height = 240})};
    Side sdl{RenderDevice::Create({.width = 160, .height = 240, .sdlSoftware = true})};
    ASSERT_TRUE(own.device && sdl.device);
    // These two checks make sure that the comparison is between two different renderers; otherwise
    // equal bytes would prove nothing.
    ASSERT_TRUE(own.device->OwnPixels());
    ASSERT_FALSE(sdl.device->OwnPixels());
    Script script(Seed());
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888};
    for (int i = 0; i < 6; ++i) {
        // Sizes begin at 1, so textures a single pixel wide or high occur.
        const int w = script.Random().Int(1, 70), h = script.Random().Int(1, 70);
        SDL_Surface* s = RandomSurface(script.Random(), w, h, formats[i % 2]);
        // Both sides get their texture from the same surface and in the same order, which keeps
        // the indexes used by Step in line.
        own.textures.push_back(own.device->CreateTexture(s));
        sdl.textures.push_back(sdl.device->CreateTexture(s));
        SDL_FreeSurface(s);
    }
    own.device->Clear(Color{0.5f, 0.4f, 0.3f, 1});
    sdl.device->Clear(Color{0.5f, 0.4f, 0.3f, 1});
    std::string last;
    for (int step = 0; step < 400; ++step) {
        last = script.Step(own, sdl);
        // Read after every call, so a difference names the call that made it.
        {
            // Nothing is compared while a target is open. A difference made inside one shows only
            // once the target is drawn on the screen, so the step named may then be later than the
            // one at fault.
            if (own.device->CurrentTarget() || sdl.device->CurrentTarget()) continue;
            own.device->Present();
            sdl.device->Present();
            ASSERT_TRUE(SamePixels(own.device->ReadPixels(), sdl.device->ReadPixels()))
                << "seed " << Seed() << ", after step " << step << " (" << last << ")";
        }
    }
}

// Range leaves out its end, so the seeds are 1 to 40, each run on every path: 120 tests where all
// three paths exist.
INSTANTIATE_TEST_SUITE_P(Seeds, SoftRenderMatchesSdl, ::testing::Combine(::testing::ValuesIn(Paths()), ::testing::Range(1u, 41u)),
                         [](const auto& info) {
                             // Gives names such as Avx2_17, from which the path and seed of a
                             // failure can be read.
                             return std::string(Name(std::get<0>(info.param))) + "_" + std::to_string(std::get<1>(info.param));
                         });

// The suites below are aliases of this fixture: each gets its own name in the results and its own
// instantiation, while the path handling is shared.
class OnEachPath : public ::testing::TestWithParam<Path> {
protected:
    OnPath path{GetParam()};
};

TEST(SimdPath, NarrowsToAPathTheMachineRunsAndBackToTheWidest) {
    for (Path p : {Path::Scalar, Path::Sse2, Path::Avx2}) {
        SimdPath::Use(p);
        // Asking for more than the machine has must settle on its best: with Best() at Sse2,
        // Use(Avx2) leaves Sse2.
        EXPECT_EQ(SimdPath::Current(), std::min(p, SimdPath::Best())) << Name(p);
    }
    // There is no OnPath guard in this test, so it has to leave the widest path to the tests after
    // it by itself.
    SimdPath::Use(SimdPath::Best());
    EXPECT_EQ(SimdPath::Current(), SimdPath::Best());
}

// Each loop against SDL_BlitSurface over every tint a byte can give, on
// pixels of every alpha class.
using SoftBlitMatchesSdl = OnEachPath;
TEST_P(SoftBlitMatchesSdl, BlendedCopiesForEveryModulation) {
    Rng rng(7);
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        // A width of 37 is no multiple of the four or eight pixels that a wide register holds, so
        // each row also runs through the code for its end.
        SDL_Surface* src = RandomSurface(rng, 37, 9, format);
        SDL_Surface* base = RandomSurface(rng, 37, 9, SDL_PIXELFORMAT_ARGB8888);
        for (int m = 0; m < 256; m += 3) {
            for (SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
                // The channels are kept apart so that a mix-up shows: m = 6 gives r 6, g 249, b 92
                // and a 6. Odd values of m take full alpha, so colour is also tested alone.
                const Uint8 r = Uint8(m), g = Uint8(255 - m), b = Uint8(m ^ 0x5a), a = Uint8(m % 2 ? 255 : m);
                for (bool modulate : {false, true}) {
                    // Blending changes the destination, so both results start from new copies of
                    // the same base.
                    SDL_Surface* want = SDL_ConvertSurface(base, base->format, 0);
                    SDL_Surface* got = SDL_ConvertSurface(base, base->format, 0);
                    SDL_SetSurfaceBlendMode(src, blend);
                    // The modulation stays on the surface between rounds, so the plain round has
                    // to set it back to 255.
                    SDL_SetSurfaceColorMod(src, modulate ? r : 255, modulate ? g : 255, modulate ? b : 255);
                    SDL_SetSurfaceAlphaMod(src, modulate ? a : 255);
                    SDL_BlitSurface(src, nullptr, want, nullptr);
                    // SDL's pitch is in bytes and the strides here are in pixels, hence the
                    // division by 4.
                    SoftBlit::CopyDef def{.src = static_cast<const uint32_t*>(src->pixels), .srcStride = src->pitch / 4,
                                          .dst = static_cast<uint32_t*>(got->pixels), .dstStride = got->pitch / 4,
                                          .w = src->w, .h = src->h,
                                          .layout = format == SDL_PIXELFORMAT_ARGB8888 ? SoftBlit::Layout::Argb
                                                                                       : SoftBlit::Layout::Abgr};
                    // The plain round leaves these at their defaults, which thus have to mean no
                    // tint.
                    if (modulate) def.r = r, def.g = g, def.b = b, def.a = a;
                    if (blend == SDL_BLENDMODE_BLEND) SoftBlit::BlendCopy(def);
                    else SoftBlit::AddCopy(def);
                    EXPECT_EQ(0, std::memcmp(want->pixels, got->pixels, static_cast<size_t>(want->pitch) * want->h))
                        << "format " << SDL_GetPixelFormatName(format) << " blend " << blend << " mod " << m
                        << (modulate ? " modulated" : " plain");
                    SDL_FreeSurface(want);
                    SDL_FreeSurface(got);
                }
            }
        }
        SDL_FreeSurface(src);
        SDL_FreeSurface(base);
    }
}

// Linear stretching against SDL's over sizes up and down, one-pixel edges,
// sub-rectangles and both layouts.
using SoftStretchMatchesSdl = OnEachPath;
TEST_P(SoftStretchMatchesSdl, OverSizes) {
    Rng rng(11);
    const SDL_Rect sizes[] = {{0, 0, 1, 1}, {0, 0, 1, 9}, {0, 0, 9, 1}, {0, 0, 2, 2}, {0, 0, 37, 23}, {3, 5, 17, 11}};
    const int out[][2] = {{1, 1}, {5, 3}, {40, 61}, {200, 150}, {17, 11}, {3, 90}};
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* src = RandomSurface(rng, 40, 30, format);
        for (const SDL_Rect& s : sizes)
            for (const auto& o : out) {
                SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, o[0] + 4, o[1] + 3, 32, format);
                SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, o[0] + 4, o[1] + 3, 32, format);
                // Leaves a margin of two pixels at the left, right and bottom and one at the top.
                // SDL zeroes new surfaces and the comparison covers the whole of them, so a write
                // outside the rectangle is noticed.
                const SDL_Rect d{2, 1, o[0], o[1]};
                ASSERT_EQ(0, SDL_SoftStretchLinear(src, &s, want, &d));
                ASSERT_TRUE(SoftStretch::Linear(src, &s, got, &d));
                EXPECT_EQ(0, std::memcmp(want->pixels, got->pixels, static_cast<size_t>(want->pitch) * want->h))
                    << s.w << "x" << s.h << " at " << s.x << "," << s.y << " to " << o[0] << "x" << o[1];
                SDL_FreeSurface(want);
                SDL_FreeSurface(got);
            }
        SDL_FreeSurface(src);
    }
}

// The game's own size, where the work is shared among threads when asked
// for (ctest runs each test in a process of its own, so the helpers are
// this test's): a shorter script, compared after every call.
using SoftRenderMatchesSdlFullScreen = OnEachPath;
TEST_P(SoftRenderMatchesSdlFullScreen, RandomCallsGiveTheSameBytes) {
    // The last argument keeps a value already set in the environment, so another thread count can
    // be tried from outside. It is set before the first device here is created.
    setenv("TAMBLO_DRAW_THREADS", "4", 0);
    for (unsigned seed : {101u, 102u, 103u}) {
        Side own{RenderDevice::Create({.width = 540, .height = 1170})};
        Side sdl{RenderDevice::Create({.width = 540, .height = 1170, .sdlSoftware = true})};
        ASSERT_TRUE(own.device && sdl.device);
        Script script(seed);
        for (int i = 0; i < 4; ++i) {
            // The two sizes are function arguments, so which is drawn first is up to the compiler;
            // both sides still share the surface.
            SDL_Surface* s = RandomSurface(script.Random(), script.Random().Int(100, 400), script.Random().Int(100, 400),
                                           i % 2 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
            own.textures.push_back(own.device->CreateTexture(s));
            sdl.textures.push_back(sdl.device->CreateTexture(s));
            SDL_FreeSurface(s);
        }
        for (int step = 0; step < 60; ++step) {
            const std::string last = script.Step(own, sdl);
            // As in the smaller test, steps inside an open target are compared only through the
            // picture drawn from it.
            if (own.device->CurrentTarget() || sdl.device->CurrentTarget()) continue;
            ASSERT_TRUE(SamePixels(own.device->ReadPixels(), sdl.device->ReadPixels()))
                << "seed " << seed << ", after step " << step << " (" << last << ")";
        }
    }
}

// Overdraw counts what lands in the destination: clipped areas, and not the
// scratch surface a scaled copy across the edge is stretched into first.
TEST(SoftRenderCount, PixelsWrittenAreThoseThatLandInTheDestination) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 100, 80, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(dst && src);
    const SoftRender::Paint paint;
    const SDL_Rect clip{0, 0, 50, 80};
    const SDL_FRect half{40, 0, 20, 10}, offEdge{95, 0, 20, 10}, scaledOver{-10, -10, 40, 40};
    // A right triangle with legs of 40 pixels, so its area is 800.
    const SDL_Vertex tri[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                               {{40, 0}, {255, 255, 255, 255}, {1, 0}},
                               {{0, 40}, {255, 255, 255, 255}, {0, 1}}};
    struct Row {
        const char* what;
        // The calls capture the surfaces by reference and run in the loop below, so the surfaces
        // may be freed only after it.
        std::function<void()> draw;
        uint64_t lo, hi;
    };
    // The clear covers 100 x 80 = 8000. The fill spans x 40 to 60 and the clip ends at 50, leaving
    // 10 x 10. The copy at 95 has 5 columns inside, 5 x 10 = 50. The scaled one reaches from -10
    // to 30, so 30 x 30 = 900 land. The triangle gets a margin around 800 for the pixels along its
    // slanted edge.
    const Row rows[] = {
        {"a clear", [&] { SoftRender::Clear(dst, {1, 2, 3, 255}); }, 8000, 8000},
        {"a fill half clipped",
         [&] { SoftRender::FillRects(dst, &clip, {&half, 1}, {9, 9, 9, 128}, SDL_BLENDMODE_BLEND); }, 100, 100},
        {"a copy off the edge", [&] { SoftRender::Copy(src, nullptr, dst, nullptr, &offEdge, paint); }, 50, 50},
        {"a scaled copy across the edge", [&] { SoftRender::Copy(src, nullptr, dst, nullptr, &scaledOver, paint); }, 900, 900},
        {"a triangle", [&] { SoftRender::Geometry(src, dst, nullptr, tri, {}, paint); }, 700, 900},
    };
    for (const Row& row : rows) {
        // The counter keeps running over all draws, so each row is measured as a difference.
        const uint64_t before = SoftRender::PixelsWritten();
        row.draw();
        const uint64_t n = SoftRender::PixelsWritten() - before;
        EXPECT_GE(n, row.lo) << row.what;
        EXPECT_LE(n, row.hi) << row.what;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

std::string PathName(const ::testing::TestParamInfo<Path>& info) { return Name(info.param); }
// A parameterised suite runs only when instantiated, so a new alias of OnEachPath needs a line
// here too.
INSTANTIATE_TEST_SUITE_P(Paths, SoftBlitMatchesSdl, ::testing::ValuesIn(Paths()), PathName);
INSTANTIATE_TEST_SUITE_P(Paths, SoftStretchMatchesSdl, ::testing::ValuesIn(Paths()), PathName);
INSTANTIATE_TEST_SUITE_P(Paths, SoftRenderMatchesSdlFullScreen, ::testing::ValuesIn(Paths()), PathName);

} // namespace
} // namespace eng
