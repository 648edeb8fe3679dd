/*
 * Checks partly filled sprites from two sides. The drawing tests render a filled quad on a
 * headless device and sample pixels to see which part shows, with flat colour, with rotation and
 * with a two-colour image. The geometry test calls the builder directly, without a device, and
 * inspects the texture coordinates of the triangles it returns. Amounts outside 0..1 and NaN go
 * through the same path as ordinary ones.
 */
#include "platform/render/SpriteFill.h"

#include "platform/render/RenderTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

using test::Near;

// Background and fill share no channel, so a sample can't pass for the wrong one.
const Color kBack{0, 0, 1, 1};
const Color kFill{1, 0, 0, 1};

// Which quarters of a 100x100 square at (50..150, 50..150) show the fill.
struct Quarters {
    // Clockwise from the top left. The tables below fill these by position, so the order matters.
    bool topLeft, topRight, bottomRight, bottomLeft;
};

// One row of the tables: a label for failure messages, the fill to draw and the quarters expected
// to show it. The quarters are places on screen, not on the quad, which matters once the quad is
// turned.
struct FillCase {
    const char* name;
    FillDef fill;
    Quarters shown;
};

class SpriteFillDraw : public ::testing::Test {
protected:
    void SetUp() override {
        m_device = test::Headless();
        ASSERT_TRUE(m_device);
    }
    // Samples the middle of each quarter, 25 pixels from the square's edges and from its centre
    // lines, so a blended edge along a cut can't affect the result. A square turned by 90 degrees
    // covers the same pixels, so the same points serve for that too; other angles would need other
    // points.
    void Check(const FillCase& c, float degrees = 0) {
        // Adds the row's label to any failure, which would otherwise give just a line shared by
        // all rows.
        SCOPED_TRACE(c.name);
        m_device->Clear(kBack);
        m_device->DrawSpriteFilled({.corners = RectCorners({100, 100}, {100, 100}, degrees), .tint = kFill}, c.fill);
        const PixelImage image = m_device->ReadPixels();
        auto expect = [&](int x, int y, bool filled, const char* where) {
            EXPECT_TRUE(Near(image.At(x, y), filled ? kFill : kBack)) << where;
        };
        expect(75, 75, c.shown.topLeft, "top-left");
        expect(125, 75, c.shown.topRight, "top-right");
        expect(125, 125, c.shown.bottomRight, "bottom-right");
        expect(75, 125, c.shown.bottomLeft, "bottom-left");
        // The square ends at x = 150, so this point has to stay background even for a full fill.
        expect(160, 100, false, "outside the quad");
    }
    std::unique_ptr<RenderDevice> m_device;
};

TEST_F(SpriteFillDraw, ShowsOnlyTheFilledPart) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Without an origin, vertical fills start at the bottom, horizontal at the left and radial at
    // the top. Radial fills sweep clockwise unless told otherwise: a quarter from the top covers
    // twelve to three o'clock, the top right, and a quarter from the bottom covers six to nine,
    // the bottom left. Amounts are clamped, so 3 acts as 1 and -1 as 0, and NaN counts as empty.
    const FillCase cases[] = {
        {"vertical 0.5 from the bottom", {.method = FillMethod::Vertical, .amount = 0.5f, .origin = FillOrigin::Bottom},
         {false, false, true, true}},
        {"vertical 0.5 starts at the bottom unless told", {.method = FillMethod::Vertical, .amount = 0.5f},
         {false, false, true, true}},
        {"horizontal 0.5 starts at the left unless told", {.method = FillMethod::Horizontal, .amount = 0.5f},
         {true, false, false, true}},
        {"vertical 0.5 from the top", {.method = FillMethod::Vertical, .amount = 0.5f, .origin = FillOrigin::Top},
         {true, true, false, false}},
        {"horizontal 0.5 from the left", {.method = FillMethod::Horizontal, .amount = 0.5f, .origin = FillOrigin::Left},
         {true, false, false, true}},
        {"horizontal 0.5 from the right",
         {.method = FillMethod::Horizontal, .amount = 0.5f, .origin = FillOrigin::Right},
         {false, true, true, false}},
        {"radial 0.25 from the top", {.method = FillMethod::Radial360, .amount = 0.25f}, {false, true, false, false}},
        {"radial 0.5 from the top", {.method = FillMethod::Radial360, .amount = 0.5f}, {false, true, true, false}},
        {"radial 0.75 from the top", {.method = FillMethod::Radial360, .amount = 0.75f}, {false, true, true, true}},
        {"radial 0.25 anticlockwise",
         {.method = FillMethod::Radial360, .amount = 0.25f, .clockwise = false},
         {true, false, false, false}},
        {"radial 0.25 from the bottom",
         {.method = FillMethod::Radial360, .amount = 0.25f, .origin = FillOrigin::Bottom},
         {false, false, false, true}},
        {"radial 0.25 from the left",
         {.method = FillMethod::Radial360, .amount = 0.25f, .origin = FillOrigin::Left},
         {true, false, false, false}},
        {"radial full", {.method = FillMethod::Radial360, .amount = 1}, {true, true, true, true}},
        {"radial empty", {.method = FillMethod::Radial360, .amount = 0}, {false, false, false, false}},
        {"above 1 is full", {.method = FillMethod::Vertical, .amount = 3}, {true, true, true, true}},
        {"negative is empty", {.method = FillMethod::Radial360, .amount = -1}, {false, false, false, false}},
        {"NaN is empty", {.method = FillMethod::Vertical, .amount = nan}, {false, false, false, false}},
    };
    // The rows share one device; each check clears it first, so nothing from the row before shows
    // through.
    for (const FillCase& c : cases) Check(c);
}

TEST_F(SpriteFillDraw, FollowsARotatedQuad) {
    // Turned a quarter clockwise, the quad's top faces right, so its first
    // radial quarter lands bottom-right on screen.
    Check({"radial 0.25, quad turned 90", {.method = FillMethod::Radial360, .amount = 0.25f}, {false, false, true, false}},
          90);
    // The quad's bottom edge now faces left, so its lower half covers the left half of the screen.
    Check({"vertical 0.5, quad turned 90", {.method = FillMethod::Vertical, .amount = 0.5f},
           {true, false, false, true}},
          90);
}

TEST_F(SpriteFillDraw, VerticalFillCropsTheImageInsteadOfSquashingIt) {
    // Top half green, bottom half red: half a fill from the bottom shows red only.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    // Stops here on failure because the fills below dereference the surface.
    ASSERT_TRUE(s);
    // The two rectangles split the eight rows at the middle, exactly where a half fill cuts the
    // quad.
    const SDL_Rect top{0, 0, 8, 4}, bottom{0, 4, 8, 4};
    SDL_FillRect(s, &top, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &bottom, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    // The surface has to live until the texture is made. It's freed straight after, so the draw
    // below works from the texture's own pixels.
    TexturePtr texture = m_device->CreateTexture(s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(texture);

    m_device->Clear(kBack);
    // The small turn makes the crop follow the quad's own axes and not the screen's.
    m_device->DrawSpriteFilled({.corners = RectCorners({100, 100}, {100, 100}, 10), .texture = texture.get()},
                               {.method = FillMethod::Vertical, .amount = 0.5f, .origin = FillOrigin::Bottom});
    const PixelImage image = m_device->ReadPixels();
    int red = 0, green = 0;
    // Turned by 10 degrees, the square reaches about 58 pixels from its centre, so 40..160 takes
    // in all of it.
    for (int y = 40; y < 160; ++y) {
        for (int x = 40; x < 160; ++x) {
            const Color c = image.At(x, y);
            red += c.r > 0.9f && c.g < 0.1f;
            green += c.g > 0.9f && c.r < 0.1f;
        }
    }
    // Half of a 100x100 quad is 5000 pixels; the limit leaves room for blended pixels along the
    // edges. An image squashed into that half would split it between the colours, about 2500 each,
    // and fail both checks.
    EXPECT_GT(red, 4000);
    EXPECT_EQ(green, 0);
}

TEST(SpriteFill, GeometryKeepsTheAtlasCrop) {
    // A sprite cut from an atlas keeps its UVs inside its own cell.
    const QuadDef quad{.corners = RectCorners({0, 0}, {10, 10}), .uv = {0.25f, 0.5f, 0.25f, 0.5f}};
    // Reused for all three builds. The last check holds only if a build replaces what was there,
    // since a leftover vertex at the cell's top, v = 0.5, would win the minimum.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (const FillDef fill : {FillDef{.method = FillMethod::Vertical, .amount = 0.3f},
                               FillDef{.method = FillMethod::Radial360, .amount = 0.6f}}) {
        SpriteFill::Build(quad, fill, vertices, indices);
        ASSERT_FALSE(indices.empty());
        // The indices form a triangle list, so they come in threes.
        EXPECT_EQ(indices.size() % 3, 0u);
        for (const Vertex& v : vertices) {
            EXPECT_GE(v.uv.x, 0.25f - 1e-5f);
            EXPECT_LE(v.uv.x, 0.5f + 1e-5f);
            EXPECT_GE(v.uv.y, 0.5f - 1e-5f);
            EXPECT_LE(v.uv.y, 1.f + 1e-5f);
        }
    }
    SpriteFill::Build(quad, {.method = FillMethod::Vertical, .amount = 0.3f, .origin = FillOrigin::Bottom}, vertices,
                      indices);
    // Starts at the cell's lowest edge, v = 1. A 30% fill from the bottom keeps v from 0.85 to 1,
    // so the smallest v is the cut.
    float top = 1;
    for (const Vertex& v : vertices) top = std::min(top, v.uv.y);
    EXPECT_NEAR(top, 0.5f + 0.5f * 0.7f, 1e-5f) << "the cut runs 70% down the cell";
}

} // namespace
} // namespace eng
