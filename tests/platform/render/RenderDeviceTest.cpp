#include "platform/render/RenderDevice.h"

#include "platform/Log.h"
#include "platform/render/RenderTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace eng {
namespace {

using test::Near;

const Color kBlue{0, 0, 1, 1};
const Color kRed{1, 0, 0, 1};

// A pixel and the colour it should have, within the tolerance of Near.
struct Probe {
    int x, y;
    Color expected;
};

// Uses EXPECT, so one wrong pixel does not hide the others of the same picture.
void ExpectProbes(const PixelImage& image, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) EXPECT_TRUE(Near(image.At(p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
}

TEST(RenderDevice, HeadlessNeedsNoVideoSubsystem) {
    // Needs a process in which the video subsystem is not running; a test that ran earlier and
    // left it on would fail this line.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    auto device = test::Headless(200, 400);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->Headless());
    EXPECT_EQ(device->PixelSize(), (PixelSizeI{200, 400}));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(RenderDevice, RejectsEmptySize) {
    LogCapture log;
    // One zero side is enough to refuse the device: the result is null, with the reason in the
    // log.
    EXPECT_FALSE(RenderDevice::Create({.width = 0, .height = 400}));
    EXPECT_TRUE(log.Contains("not drawable"));
}

TEST(RenderDevice, ClearReadsBack) {
    auto device = test::Headless();
    device->Clear(Color::Bytes(10, 200, 30));
    const PixelImage image = device->ReadPixels();
    ASSERT_EQ(image.Width(), 200);
    ASSERT_EQ(image.Height(), 400);
    // The first and the last pixel together show that the clear covers the full size.
    ExpectProbes(image, {{0, 0, Color::Bytes(10, 200, 30)}, {199, 399, Color::Bytes(10, 200, 30)}});
}

TEST(RenderDevice, SolidQuadCoversItsCornersOnly) {
    auto device = test::Headless();
    device->Clear(kBlue);
    // The quad spans x 80 to 120 and y 90 to 110. The red probes lie two or three pixels inside
    // it, the blue ones about two outside.
    device->DrawQuad({.corners = RectCorners({100, 100}, {40, 20}), .tint = kRed});
    ExpectProbes(device->ReadPixels(), {{100, 100, kRed}, {82, 92, kRed}, {117, 108, kRed},
                                        {78, 100, kBlue}, {122, 100, kBlue}, {100, 88, kBlue}, {100, 112, kBlue}});
}

// Solid upright quads are drawn as fills; the pixels must be those the two
// triangles give, whatever the edges' fractions, the alpha or the blend.
TEST(RenderDevice, SolidUprightQuadsMatchTheirTrianglesPixelForPixel) {
    // Two opposite corners in pixels, with fractions allowed, plus the tint and the blend.
    struct Row {
        float x0, y0, x1, y1;
        Color tint;
        BlendMode blend;
    };
    const Row rows[] = {
        {10, 20, 110, 220, kRed, BlendMode::Alpha},
        {10.5f, 20.5f, 110.5f, 220.5f, kRed, BlendMode::Alpha},
        {22.817f, 187.606f, 177.183f, 400, {0.2f, 0.6f, 0.3f, 1}, BlendMode::Alpha},
        {-60.93f, 50.722f, 260.93f, 100.898f, {0.1f, 0.3f, 0.9f, 0.5f}, BlendMode::Alpha},
        {3.25f, 7.75f, 150.49f, 300.51f, {1, 1, 1, 0.25f}, BlendMode::Alpha},
        {40.4f, 40.6f, 90.6f, 90.4f, {0.5f, 0.5f, 0, 0.3f}, BlendMode::Copy},
        {50, 50, 50.4f, 120, kRed, BlendMode::Alpha},  // thinner than a pixel
        {-0.7f, -0.3f, 9.6f, 9.2f, kRed, BlendMode::Alpha},  // over the top-left corner
        {-12.7f, -5.3f, 0.6f, 9.2f, kRed, BlendMode::Alpha},
        {190.5f, 390.2f, 230.5f, 420.7f, kRed, BlendMode::Alpha},  // past the bottom-right corner
    };
    std::vector<Row> all(std::begin(rows), std::end(rows));
    // And a spread of fractions: every edge lands at a different place within its pixel.
    uint32_t seed = 12345;
    // A linear congruential generator: the unsigned product wraps at 32 bits by definition, and
    // the upper 24 bits, which a float holds exactly, give a fraction from 0 up to but not
    // including 1. The fixed seed gives the same quads on every run, so a failure can be repeated.
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        const float x = next(-20, 180), y = next(-20, 380);
        // The braces matter: a braced list evaluates its next() calls from left to right, so the
        // sequence is fixed. Alpha alternates between opaque and 0.6 to take both the plain and
        // the blended case.
        all.push_back({x, y, x + next(1, 60), y + next(1, 60), {0.9f, 0.4f, 0.1f, i % 2 ? 1.f : 0.6f}, BlendMode::Alpha});
    }
    for (const Row& r : all) {
        const std::array<Vec2, 4> corners = {Vec2{r.x0, r.y0}, Vec2{r.x1, r.y0}, Vec2{r.x1, r.y1}, Vec2{r.x0, r.y1}};
        // A fresh pair of devices for each row, so nothing drawn earlier can affect the
        // comparison.
        auto fill = test::Headless();
        auto tris = test::Headless();
        for (RenderDevice* d : {fill.get(), tris.get()}) d->Clear(Color::Bytes(30, 60, 90));
        fill->DrawQuad({.corners = corners, .tint = r.tint, .blend = r.blend});
        const Vertex v[4] = {{corners[0], r.tint, {0, 0}}, {corners[1], r.tint, {1, 0}},
                             {corners[2], r.tint, {1, 1}}, {corners[3], r.tint, {0, 1}}};
        // Both triangles share the diagonal from corner 0 to corner 2. Pixels along it must be
        // painted once, which shows at partial alpha.
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        tris->DrawTriangles(nullptr, v, indices, r.blend);
        // Compares whole pictures byte for byte; a tolerance would hide an edge that is off by a
        // rounding step.
        EXPECT_EQ(fill->ReadPixels().Bytes(), tris->ReadPixels().Bytes())
            << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << " alpha " << r.tint.a;
    }
}

// The software renderer draws these quads as scaled copies; the device
// draws them from a copy stretched ahead, which must not move a pixel, the
// first time or from the held copy.
TEST(RenderDevice, TexturedUprightQuadsMatchTheirTrianglesPixelForPixel) {
    // A texture in which neighbouring texels differ in colour, so that a sample taken from the
    // wrong place changes the result.
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < art->h; ++y)
        for (int x = 0; x < art->w; ++x) {
            auto* px = static_cast<Uint8*>(art->pixels) + y * art->pitch + x * 4;
            px[0] = static_cast<Uint8>(x * 4);
            px[1] = static_cast<Uint8>(y * 5);
            px[2] = static_cast<Uint8>((x * y) & 255);
            // Alpha is 0 at the top-left texel and reaches 255 where x + y is 85; the largest sum,
            // 63 + 47 = 110, gives 330 and needs the limit.
            px[3] = static_cast<Uint8>(std::min(255, (x + y) * 3)); // clear to opaque
        }
    struct Row {
        float x0, y0, x1, y1;
        Color tint;
        BlendMode blend;
    };
    std::vector<Row> rows = {
        {10, 20, 42, 44, Color::White(), BlendMode::Alpha},             // smaller
        {10.5f, 20.25f, 150.75f, 130.5f, Color::White(), BlendMode::Alpha}, // larger, fractional
        {-20.3f, 30, 40.6f, 80, {0.3f, 0.7f, 0.9f, 1}, BlendMode::Alpha},   // over the left edge, tinted
        {150.2f, 350.7f, 230.5f, 430.1f, {1, 1, 1, 0.4f}, BlendMode::Alpha},// past the bottom-right, faded
        {5, -10.5f, 70, 20, {0.8f, 0.2f, 0.2f, 0.7f}, BlendMode::Additive},
        {33.3f, 44.4f, 99.9f, 77.7f, {0.5f, 0.5f, 0.5f, 0.5f}, BlendMode::Copy},
        {60, 60, 124, 108, Color::White(), BlendMode::Alpha},           // its own size: no stretch
    };
    uint32_t seed = 777;
    auto next = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 60; ++i) {
        const float x = next(-40, 190), y = next(-40, 390);
        // Sides from 2 to 120 pixels both shrink and enlarge the 64 by 48 art, and the starting
        // range puts some quads over the edges of the screen.
        rows.push_back({x, y, x + next(2, 120), y + next(2, 120), {1, next(0, 1), 1, next(0.2f, 1)}, BlendMode::Alpha});
    }
    auto copied = test::Headless();
    auto tris = test::Headless();
    // A texture belongs to the renderer that made it, so each device needs its own. The surface is
    // only the source and can go once both exist.
    TexturePtr copiedArt = copied->CreateTexture(art), trisArt = tris->CreateTexture(art);
    SDL_FreeSurface(art);
    ASSERT_TRUE(copiedArt && trisArt);
    for (const Row& r : rows) {
        const std::array<Vec2, 4> corners = {Vec2{r.x0, r.y0}, Vec2{r.x1, r.y0}, Vec2{r.x1, r.y1}, Vec2{r.x0, r.y1}};
        const Vertex v[4] = {{corners[0], r.tint, {0, 0}}, {corners[1], r.tint, {1, 0}},
                             {corners[2], r.tint, {1, 1}}, {corners[3], r.tint, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        // Blended results depend on what lies beneath, so both devices start each picture from the
        // same colour.
        tris->Clear(Color::Bytes(30, 60, 90));
        tris->DrawTriangles(trisArt.get(), v, indices, r.blend);
        const auto want = tris->ReadPixels().Bytes();
        // The first pass has to make the stretched copy, the second finds it held from the frame
        // before. Both are compared with the one triangle picture.
        for (const char* pass : {"made", "held"}) {
            copied->Clear(Color::Bytes(30, 60, 90));
            copied->DrawQuad({.corners = corners, .tint = r.tint, .texture = copiedArt.get(), .blend = r.blend});
            EXPECT_EQ(copied->ReadPixels().Bytes(), want)
                << pass << ": " << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1 << " alpha " << r.tint.a;
            // Ends the frame. A copy used during it survives, which is what lets the second pass
            // draw from the held one.
            copied->Present();
        }
    }
    EXPECT_GT(copied->Stretched().Count(), 0u) << "the last quad's copy is held";
    // Nothing was drawn since the last Present, so this frame did not use the copy and it is
    // dropped, its bytes with it.
    copied->Present();
    EXPECT_EQ(copied->Stretched().Count(), 0u) << "a frame without it lets it go";
    EXPECT_EQ(copied->Stretched().BytesUsed(), 0u);
}

// What a drawn sprite paints over whatever lay under it: the opaque middle
// of its held copy, placed where the copy lands; nothing when that is not sure.
TEST(RenderDevice, OpaqueAreaIsTheHeldCopysOpaqueMiddle) {
    auto device = test::Headless();
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 200, 100, 50, 255));
    const SDL_Rect rim[4] = {{0, 0, 40, 1}, {0, 39, 40, 1}, {0, 0, 1, 40}, {39, 0, 1, 40}};
    SDL_FillRects(art, rim, 4, SDL_MapRGBA(art->format, 200, 100, 50, 0));  // a clear rim
    TexturePtr texture = device->CreateTexture(art);
    SDL_FreeSurface(art);
    auto quad = [&](float x, float y, float size, Color tint = Color::White()) {
        return QuadDef{.corners = {Vec2{x, y}, Vec2{x + size, y}, Vec2{x + size, y + size}, Vec2{x, y + size}},
                       .tint = tint,
                       .texture = texture.get()};
    };
    const QuadDef q = quad(10.6f, 20.2f, 80);
    EXPECT_FALSE(device->OpaqueArea(q)) << "not known before it is drawn";
    device->DrawQuad(q);
    device->Present();
    EXPECT_FALSE(device->OpaqueArea(q)) << "drawn at that size once: no copy is held";
    device->DrawQuad(q);
    const auto area = device->OpaqueArea(q);
    ASSERT_TRUE(area);
    // The rim stretched from 40 to 80 texels leaves a few clear or partly clear texels at each edge.
    EXPECT_GE(area->x, 11.f);
    EXPECT_LE(area->x, 18.f);
    EXPECT_EQ(area->x - 10, area->y - 20) << "the same inset on each side, from the truncated corner";
    EXPECT_EQ(area->w, area->h);
    EXPECT_EQ(area->x + area->w - 10, 80 - (area->x - 10)) << "as far in from the far edges";
    // The copy replaces what was under the area whatever it was.
    for (Color under : {Color::Black(), Color::White(), kBlue}) {
        device->Clear(under);
        device->DrawQuad(q);
        EXPECT_TRUE(Near(device->ReadPixels().At(50, 60), Color::Bytes(200, 100, 50)));
    }
    EXPECT_FALSE(device->OpaqueArea(quad(10.6f, 20.2f, 80, {1, 1, 1, 0.9f}))) << "faded";
    EXPECT_FALSE(device->OpaqueArea(quad(10.6f, 20.2f, 81))) << "another size, not yet drawn";
    device->SetClip(PixelRect{0, 0, 50, 50});
    EXPECT_FALSE(device->OpaqueArea(q)) << "clipped";
}

TEST(RenderDevice, RotatedQuadTurnsClockwise) {
    // A 100x10 bar turned 90 degrees stands upright; at 45 it runs from the
    // top-left to the bottom-right on screen.
    auto device = test::Headless();
    device->Clear(kBlue);
    device->DrawQuad({.corners = RectCorners({100, 200}, {100, 10}, 90), .tint = kRed});
    // Upright, the bar covers x 95 to 105 and y 150 to 250, so the probes 40 pixels above and
    // below its centre are red and those beside it blue.
    ExpectProbes(device->ReadPixels(), {{100, 160, kRed}, {100, 240, kRed}, {140, 200, kBlue}, {60, 200, kBlue}});

    device->Clear(kBlue);
    device->DrawQuad({.corners = RectCorners({100, 200}, {100, 10}, 45), .tint = kRed});
    // The probes are 25 pixels off on both axes, about 35 from the centre and within the half
    // length of 50. The blue pair on the other diagonal would turn red if the turn went the wrong
    // way.
    ExpectProbes(device->ReadPixels(), {{75, 175, kRed}, {125, 225, kRed}, {125, 175, kBlue}, {75, 225, kBlue}});
}

TEST(RenderDevice, QuadAlphaBlendsOverBackground) {
    auto device = test::Headless();
    device->Clear(kBlue);
    // Half red over blue leaves half of each. The additive draws below add 0.5 red and keep the
    // blue at 1, which tells the two modes apart; each shape is checked because the blend is
    // passed with every draw.
    device->DrawQuad({.corners = RectCorners({50, 50}, {20, 20}), .tint = kRed.WithAlpha(0.5f)});
    device->DrawQuad({.corners = RectCorners({150, 50}, {20, 20}), .tint = kRed.WithAlpha(0.5f),
                      .blend = BlendMode::Additive});
    device->DrawRect({.rect = {40, 140, 20, 20}, .color = kRed.WithAlpha(0.5f), .blend = BlendMode::Additive});
    device->DrawRect({.rect = {140, 140, 20, 20}, .color = kRed.WithAlpha(0.5f), .radius = 4,
                      .blend = BlendMode::Additive});
    device->DrawCircle({.center = {100, 250}, .radius = 20, .color = kRed.WithAlpha(0.5f), .blend = BlendMode::Additive});
    ExpectProbes(device->ReadPixels(), {{50, 50, Color(0.5f, 0, 0.5f)}, {150, 50, Color(0.5f, 0, 1)},
                                        {50, 150, Color(0.5f, 0, 1)}, {150, 150, Color(0.5f, 0, 1)},
                                        {100, 250, Color(0.5f, 0, 1)}});
}

TEST(RenderDevice, OneTextureDrawnWithTwoTintsKeepsBoth) {
    // The tint is per draw, not a texture state that the last draw overwrites.
    auto device = test::Headless();
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    // White texels make the drawn colour equal to the tint.
    SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
    TexturePtr texture = device->CreateTexture(white);
    SDL_FreeSurface(white);
    ASSERT_TRUE(texture);

    device->Clear(Color::Black());
    device->DrawImage({.texture = texture.get(), .dest = {10, 10, 20, 20}, .tint = kRed});
    device->DrawImage({.texture = texture.get(), .dest = {50, 10, 20, 20}, .tint = Color(0, 1, 0)});
    device->DrawQuad({.corners = RectCorners({100, 20}, {20, 20}, 30), .tint = kBlue, .texture = texture.get()});
    // Read only after all three draws, so a tint that was taken over from a later draw would show
    // in the earlier squares.
    ExpectProbes(device->ReadPixels(), {{20, 20, kRed}, {60, 20, Color(0, 1, 0)}, {100, 20, kBlue}});
}

TEST(RenderDevice, ShapesFillTheirArea) {
    auto device = test::Headless();
    device->Clear(Color::White());
    device->DrawRect({.rect = {10, 10, 40, 20}, .color = kRed});
    // With a radius of 15 the first corner's arc is centred at 25, 65. The probe at 11, 51 is
    // about 19.8 from it and stays white, while 12, 70 lies on the straight part of the side and
    // is blue.
    device->DrawRect({.rect = {10, 50, 60, 40}, .color = kBlue, .radius = 15});
    // The disc reaches from y 30 to 90: the probe at y 33 is inside and the one at 28 outside. The
    // probe at 116, 36 is about 34 from the centre, so it catches a shape filled as a square. Half
    // green over white gives 0.5, 1, 0.5.
    device->DrawCircle({.center = {140, 60}, .radius = 30, .color = Color(0, 1, 0, 0.5f)});
    const PixelImage image = device->ReadPixels();
    ExpectProbes(image, {
                            {11, 11, kRed}, {49, 29, kRed}, {51, 20, Color::White()},
                            {40, 70, kBlue}, {12, 70, kBlue}, {40, 52, kBlue},
                            {11, 51, Color::White()}, {68, 88, Color::White()}, // rounded away
                            {140, 60, Color(0.5f, 1, 0.5f)}, {140, 33, Color(0.5f, 1, 0.5f)},
                            {140, 28, Color::White()}, {116, 36, Color::White()},
                        });
    // The rim is antialiased: some pixels between the disc and the background.
    int partial = 0;
    for (int x = 100; x < 180; ++x) {
        for (int y = 20; y < 100; ++y) {
            const Color c = image.At(x, y);
            // Red is 0.5 in the disc and 1 outside it, so values between these limits belong to
            // the rim. The scanned square starts at x 100, clear of both rectangles.
            if (c.r > 0.55f && c.r < 0.95f) ++partial;
        }
    }
    EXPECT_GT(partial, 40);
}

TEST(RenderDevice, RoundedRectUnderAlphaHasNoSeams) {
    // Overlapping pieces would show darker lines at half alpha.
    auto device = test::Headless();
    device->Clear(Color::White());
    // Fractional edges and radius put the joints between the pieces inside pixels, where an
    // overlap or a gap would appear. Black at half alpha gives 0.5 once and 0.25 if painted twice.
    device->DrawRect({.rect = {20.4f, 20.6f, 100.3f, 60.2f}, .color = Color(0, 0, 0, 0.5f), .radius = 12.3f});
    const PixelImage image = device->ReadPixels();
    // This row crosses the whole width at mid height, past the ends of the corner arcs near x 33
    // and 108. The column below stays in the left strip, between the upper and the lower corner.
    for (int x = 22; x < 118; ++x) EXPECT_TRUE(Near(image.At(x, 50), Color(0.5f, 0.5f, 0.5f), 2.f / 255)) << x;
    for (int y = 34; y < 68; ++y) EXPECT_TRUE(Near(image.At(25, y), Color(0.5f, 0.5f, 0.5f), 2.f / 255)) << y;
}

TEST(RenderDevice, ClipLimitsDrawing) {
    auto device = test::Headless();
    device->Clear(kBlue);
    device->SetClip(PixelRect{0, 0, 100, 400});
    device->DrawRect({.rect = {0, 0, 200, 400}, .color = kRed});
    // The clip holds for later draws until it is cleared with nullopt.
    device->SetClip(std::nullopt);
    ExpectProbes(device->ReadPixels(), {{50, 50, kRed}, {150, 50, kBlue}});
}

TEST(RenderDevice, TargetRoundTripScalesWithLinearFilter) {
    auto device = test::Headless();
    ASSERT_TRUE(device->TargetsSupported());
    RenderTarget* target = device->AcquireTarget(25, 50);
    ASSERT_TRUE(target);
    device->SetTarget(target);
    // The drawing size follows the current target, so code that lays things out by PixelSize gets
    // other numbers while a target is set.
    EXPECT_EQ(device->PixelSize(), (PixelSizeI{25, 50}));
    device->Clear(kBlue);
    device->DrawRect({.rect = {0, 0, 12, 50}, .color = kRed}); // left half red
    device->SetTarget(nullptr);
    EXPECT_EQ(device->PixelSize(), (PixelSizeI{200, 400}));

    device->Clear(Color::Black());
    // Stretches the 25 by 50 target eight times in both directions, which puts the colour edge at
    // 12 * 8 = 96.
    device->DrawImage({.texture = &target->GetTexture(), .dest = {0, 0, 200, 400}});
    const PixelImage image = device->ReadPixels();
    ExpectProbes(image, {{20, 200, kRed}, {180, 200, kBlue}});
    // Linear filtering blends across the edge instead of stepping.
    int mixed = 0;
    // Blending runs between the centres of texels 11 and 12, at about x 92 and 100; the scan
    // covers both, and a hard edge would give no mixed pixel.
    for (int x = 80; x < 110; ++x) {
        const Color c = image.At(x, 200);
        if (c.r > 0.1f && c.r < 0.9f && c.b > 0.1f) ++mixed;
    }
    EXPECT_GE(mixed, 3);

    device->ReleaseTarget(target);
}

TEST(RenderDevice, CopyBlendReplacesTargetContents) {
    auto device = test::Headless();
    RenderTarget* a = device->AcquireTarget(10, 10);
    // Both targets have the same size and are out together, so the pool may not hand out the first
    // one twice.
    RenderTarget* b = device->AcquireTarget(10, 10);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    device->SetTarget(a);
    device->Clear(Color(1, 0, 0, 0.5f));
    device->SetTarget(b);
    device->Clear(kBlue);
    device->DrawImage({.texture = &a->GetTexture(), .dest = {0, 0, 10, 10}, .blend = BlendMode::Copy});
    // Copy takes over the alpha of the source too. Ordinary blending would leave half red, half
    // blue here.
    EXPECT_TRUE(Near(device->ReadPixels().At(5, 5), Color(1, 0, 0, 0.5f)));
    device->ReleaseTarget(a);
    device->ReleaseTarget(b);
}

TEST(RenderDevice, TargetPoolReusesAndGuardsReleases) {
    auto device = test::Headless();
    // Sizes below 1 are raised to 1, so the result is 1 by 1 and not null.
    RenderTarget* first = device->AcquireTarget(0, -5); // a downsample of a tiny picture
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 1);
    EXPECT_EQ(first->Height(), 1);
    device->SetTarget(first);
    device->ReleaseTarget(first);
    EXPECT_EQ(device->CurrentTarget(), nullptr) << "releasing the current target falls back to the screen";
    EXPECT_EQ(device->AcquireTarget(1, 1), first) << "a same-sized spare is reused";

    LogCapture log;
    // A target that did not come from this pool is refused with a log line, and so is the second
    // release of the same target further down. Together they make the two lines counted.
    RenderTarget stranger(nullptr);
    device->ReleaseTarget(&stranger);
    EXPECT_TRUE(log.Contains("not out of the pool"));
    device->ReleaseTarget(first);
    device->ReleaseTarget(first);
    EXPECT_EQ(log.Lines().size(), 2u);
    device->SetTarget(first);
    EXPECT_EQ(device->CurrentTarget(), nullptr) << "a released target is not drawn into";
}

TEST(RenderDevice, TexturesOutlivingTheDeviceAreHarmless) {
    // Declared outside the block so that the texture handle outlives the device.
    TexturePtr kept;
    {
        auto device = test::Headless();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        kept = device->CreateTexture(s);
        SDL_FreeSurface(s);
        ASSERT_TRUE(kept);
    }
    // SDL frees a renderer's textures along with it, so this handle must not free its own again.
    // Getting past this line is the test.
    kept.reset(); // must not touch the destroyed renderer
    SUCCEED();
}

TEST(RenderDevice, SavePngWritesTheScreen) {
    auto device = test::Headless(30, 40);
    device->Clear(kRed);
    const std::string path = ::testing::TempDir() + "render_device_screen.png";
    // Saves the current picture without a Present before it; the size in the file is that of the
    // device.
    ASSERT_TRUE(device->SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 30);
    EXPECT_EQ(loaded->h, 40);
    SDL_FreeSurface(loaded);

    LogCapture log;
    // A path that cannot be written gives false and is named in the log.
    EXPECT_FALSE(device->SavePng("/nonexistent-folder/x.png"));
    EXPECT_TRUE(log.Contains("/nonexistent-folder/x.png"));
}

TEST(RenderDevice, WindowedDrawsAndReadsBack) {
    // Runs where a video driver is available (the tests set "offscreen").
    for (WindowRenderer renderer : {WindowRenderer::Auto, WindowRenderer::Own, WindowRenderer::Sdl}) {
        SCOPED_TRACE(static_cast<int>(renderer));
        auto device = RenderDevice::Create(
            {.width = 90, .height = 195, .windowed = true, .vsync = false, .renderer = renderer});
        if (!device) GTEST_SKIP() << "no video driver";
        EXPECT_FALSE(device->Headless());
        EXPECT_EQ(device->PixelSize(), (PixelSizeI{90, 195}));
        device->Clear(kRed);
        device->DrawRect({.rect = {0, 0, 45, 195}, .color = kBlue});
        const PixelImage image = device->ReadPixels();
        ASSERT_EQ(image.Width(), 90);
        EXPECT_TRUE(Near(image.At(20, 100), kBlue));
        EXPECT_TRUE(Near(image.At(70, 100), kRed));
        device->Present();
    }
}

/// The window's own pixels at (x, y), as RGBA.
Color WindowPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return {r / 255.f, g / 255.f, b / 255.f, 1};
}

TEST(RenderDevice, OwnRendererPresentsIntoTheWindowSurfaceLetterboxed) {
    auto device = RenderDevice::Create(
        {.width = 90, .height = 195, .windowed = true, .vsync = false, .renderer = WindowRenderer::Own});
    if (!device) GTEST_SKIP() << "no video driver";
    ASSERT_TRUE(device->OwnPixels());
    EXPECT_FALSE(device->Raw()) << "no SDL renderer, so no GL";
    auto draw = [&] {
        device->Clear(kRed);
        device->DrawRect({.rect = {0, 0, 45, 195}, .color = kBlue});
        device->Present();
    };
    draw();
    SDL_Window* window = device->Window();
    EXPECT_TRUE(Near(WindowPixel(window, 20, 100), kBlue)) << "one to one at the first size";
    EXPECT_TRUE(Near(WindowPixel(window, 70, 100), kRed));

    const Color kBlack{0, 0, 0, 1};
    struct Case {
        int w, h;
        std::vector<Probe> probes;  // window pixels
    };
    const Case cases[] = {
        // Wider than portrait: bars left and right, the picture 1:1 in the middle.
        {300, 195, {{10, 100, kBlack}, {290, 100, kBlack}, {105 + 20, 100, kBlue}, {105 + 70, 100, kRed}}},
        // Twice the size: scaled up, no bars.
        {180, 390, {{40, 200, kBlue}, {140, 200, kRed}}},
        // Taller: bars top and bottom.
        {90, 400, {{45, 5, kBlack}, {45, 395, kBlack}, {20, 200, kBlue}, {70, 200, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(window, c.w, c.h);
        SDL_PumpEvents();
        EXPECT_EQ(device->PixelSize(), (PixelSizeI{90, 195})) << "drawing space stays logical";
        draw();
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(WindowPixel(window, p.x, p.y), p.expected)) << "at " << p.x << "," << p.y;
    }
}

TEST(RenderDevice, OwnRendererMapsWindowPointsToTheLogicalScreen) {
    auto device = RenderDevice::Create(
        {.width = 90, .height = 195, .windowed = true, .vsync = false, .renderer = WindowRenderer::Own});
    if (!device) GTEST_SKIP() << "no video driver";
    SDL_SetWindowSize(device->Window(), 300, 390); // picture 180x390 from x 60
    SDL_PumpEvents();
    struct Case {
        int wx, wy, lx, ly;
    };
    for (const Case c : {Case{60, 0, 0, 0}, Case{150, 195, 45, 97}, Case{239, 389, 89, 194}, Case{0, 0, -30, 0}}) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.x = c.wx;
        e.button.y = c.wy;
        device->ToLogical(e);
        EXPECT_EQ(e.button.x, c.lx) << "window " << c.wx << "," << c.wy;
        EXPECT_EQ(e.button.y, c.ly) << "window " << c.wx << "," << c.wy;
    }
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    device->ToLogical(finger);
    EXPECT_FLOAT_EQ(finger.tfinger.x, 0.5f);
    EXPECT_FLOAT_EQ(finger.tfinger.y, 0.25f);
    finger.tfinger.x = 60.f / 300;
    device->ToLogical(finger);
    EXPECT_NEAR(finger.tfinger.x, 0.f, 1e-6) << "normalised to the picture, not the window";
}

TEST(RenderDevice, WindowRendererNames) {
    EXPECT_EQ(ParseWindowRenderer("own"), WindowRenderer::Own);
    EXPECT_EQ(ParseWindowRenderer("SDL"), WindowRenderer::Sdl);
    EXPECT_EQ(ParseWindowRenderer("Auto"), WindowRenderer::Auto);
    EXPECT_EQ(ParseWindowRenderer(""), std::nullopt);
    EXPECT_EQ(ParseWindowRenderer("gl"), std::nullopt);
}

TEST(RenderDevice, ResizedWindowKeepsItsLogicalPicture) {
    // The software renderer follows the offscreen driver's resizes (its GL
    // surfaces keep their first size).
    auto device =
        RenderDevice::Create({.width = 90, .height = 195, .windowed = true, .preferHardware = false, .vsync = false});
    if (!device) GTEST_SKIP() << "no video driver";
    SDL_SetWindowSize(device->Window(), 300, 195); // wider than portrait: bars left and right
    // Lets SDL take in the resize before the next draw, so that the letterbox is worked out for
    // the new window size.
    SDL_PumpEvents();
    EXPECT_EQ(device->PixelSize(), (PixelSizeI{90, 195})) << "drawing space stays logical";
    device->Clear(kRed);
    device->DrawRect({.rect = {0, 0, 45, 195}, .color = kBlue});
    // The height still fits at scale 1, so the picture stays 90 wide with bars of (300 - 90) / 2 =
    // 105 pixels on both sides. A read from the window's left edge would return the bar instead of
    // blue.
    const PixelImage image = device->ReadPixels();
    ASSERT_EQ(image.Width(), 90) << "only the letterboxed picture is read";
    ASSERT_EQ(image.Height(), 195);
    EXPECT_TRUE(Near(image.At(20, 100), kBlue));
    EXPECT_TRUE(Near(image.At(70, 100), kRed));
}

} // namespace
} // namespace eng
