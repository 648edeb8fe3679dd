/*
 * Checks how text becomes cached textures: a face is picked from the text, a run is rendered in
 * that face, size and style, and the result is shared until the byte budget pushes it out. Open
 * fonts have a limit of their own, apart from that of the runs. A missing font file leads to
 * another face or to an empty result, with a log line. The caches are built on a headless device
 * that the fixture makes anew for each test and that outlives them.
 */
#include "platform/render/FontCache.h"

#include "platform/Log.h"
#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {
namespace {

class FontCacheTest : public ::testing::Test {
protected:
    // ASSERT in SetUp keeps the test body from running, so the tests can dereference m_device
    // without a check.
    void SetUp() override {
        m_device = test::Headless();
        ASSERT_TRUE(m_device);
    }
    std::unique_ptr<RenderDevice> m_device;
};

// One CJK character anywhere decides for the whole run and wins over bold. Bytes that are not
// complete UTF-8 count as no CJK character and leave the regular face.
TEST(FontCachePick, CjkCodePointsPickTheCjkFont) {
    struct Case {
        const char* text;
        bool bold;
        FontFace face;
    };
    const Case cases[] = {
        {"Hello", false, FontFace::Regular},
        {"Hello", true, FontFace::Bold},
        {"Привет, Ελλάδα", false, FontFace::Regular},
        {"关卡 5", false, FontFace::Cjk},
        {"Level 日本", true, FontFace::Cjk},
        {"ひらがな", false, FontFace::Cjk},
        {"한국어", false, FontFace::Cjk},
        {"ＡＢＣ", false, FontFace::Cjk}, // full-width forms
        {"", false, FontFace::Regular},
        {"\xff\xfe bad bytes", false, FontFace::Regular},
        {"\xe5\x85", false, FontFace::Regular}, // a CJK character cut short
    };
    for (const Case& c : cases) EXPECT_EQ(FontCache::PickFace(c.text, c.bold), c.face) << c.text;
}

TEST_F(FontCacheTest, RunsRenderVisiblyAndGrowWithText) {
    FontCache fonts(*m_device);
    const TexturePtr shortRun = fonts.Render(FontFace::Regular, 24, false, "Hi");
    const TexturePtr longRun = fonts.Render(FontFace::Regular, 24, false, "Hello there");
    ASSERT_TRUE(shortRun && longRun);
    EXPECT_GT(longRun->Width(), shortRun->Width() * 2);
    EXPECT_EQ(fonts.MeasureWidth(FontFace::Regular, 24, false, "Hello there"), longRun->Width());

    m_device->Clear(Color::Black());
    // A destination of zero width and height still draws the run, as the pixel count below
    // requires.
    m_device->DrawImage({.texture = longRun.get(), .dest = {10, 10, 0, 0}});
    const PixelImage image = m_device->ReadPixels();
    EXPECT_GT(test::CountNot(image, Color::Black()), 100);
    // Counts grey levels between background and full white; glyphs with hard edges would give
    // none.
    int partial = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) partial += image.At(x, y).g > 0.1f && image.At(x, y).g < 0.9f;
    EXPECT_GT(partial, 20) << "antialiased glyph edges";

    const TexturePtr cjk = fonts.Render(FontFace::Cjk, 24, false, "关卡");
    ASSERT_TRUE(cjk);
    EXPECT_GT(cjk->Width(), 40) << "two full-width characters";
}

TEST_F(FontCacheTest, RunsAreCachedByTextFaceSizeAndStyle) {
    FontCache fonts(*m_device);
    const TexturePtr a = fonts.Render(FontFace::Regular, 20, false, "same");
    EXPECT_EQ(fonts.Render(FontFace::Regular, 20, false, "same"), a);
    EXPECT_NE(fonts.Render(FontFace::Regular, 21, false, "same"), a);
    EXPECT_NE(fonts.Render(FontFace::Bold, 20, true, "same"), a);
    EXPECT_NE(fonts.Render(FontFace::Regular, 20, false, "Same"), a);
    // Four runs: the first, then one each for another size, another face with bold, and another
    // letter case. The repeated request added none.
    EXPECT_EQ(fonts.RunCount(), 4u);
    EXPECT_FALSE(fonts.Render(FontFace::Regular, 20, false, ""));
}

TEST_F(FontCacheTest, RunBudgetDropsTheOldest) {
    // A budget smaller than any run still keeps the newest one, so a run just rendered stays
    // cached.
    FontCache fonts(*m_device, {.budgetBytes = 1});
    const TexturePtr a = fonts.Render(FontFace::Regular, 20, false, "first");
    fonts.Render(FontFace::Regular, 20, false, "second");
    EXPECT_EQ(fonts.RunCount(), 1u);
    // The test still holds the first texture, so a new one cannot take its address and pass for
    // the cached run.
    EXPECT_NE(fonts.Render(FontFace::Regular, 20, false, "first"), a);
}

TEST_F(FontCacheTest, RunBudgetKeepsTheRecentlyUsedAndStaysUnderIt) {
    FontCache probe(*m_device);
    // Measures one run to size the budget in whole runs. All the texts have two digits, so that
    // their textures take about the same room.
    const std::size_t run = probe.Render(FontFace::Regular, 20, false, "run 10")->Bytes();
    FontCache fonts(*m_device, {.budgetBytes = run * 3});
    // Weak pointers watch the textures without keeping them alive; shared ones would hide an
    // eviction.
    std::vector<std::weak_ptr<Texture>> made;
    for (int i = 10; i < 13; ++i) made.push_back(fonts.Render(FontFace::Regular, 20, false, "run " + std::to_string(i)));
    ASSERT_EQ(fonts.RunCount(), 3u);
    EXPECT_EQ(fonts.Render(FontFace::Regular, 20, false, "run 10"), made[0].lock()) << "used again: now the newest";
    // The fourth run exceeds the budget. Run 10 was just used, so run 11 is the oldest and goes.
    fonts.Render(FontFace::Regular, 20, false, "run 13");
    EXPECT_TRUE(made[1].expired()) << "the least recently used run went";
    EXPECT_FALSE(made[0].expired());
    EXPECT_FALSE(made[2].expired());
    for (int i = 14; i < 40; ++i) {
        fonts.Render(FontFace::Regular, 20, false, "run " + std::to_string(i));
        EXPECT_LE(fonts.BytesUsed(), run * 3) << i;
    }
}

TEST_F(FontCacheTest, MetricsGrowWithSizeAndClamp) {
    // Only two fonts stay open, so the sizes asked for in between push out size 12 before the last
    // line asks for it again.
    FontCache fonts(*m_device, {.maxFonts = 2});
    const FontMetrics small = fonts.Metrics(FontFace::Regular, 12);
    const FontMetrics big = fonts.Metrics(FontFace::Regular, 48);
    EXPECT_GT(small.height, 8);
    EXPECT_GT(big.height, small.height * 3);
    EXPECT_GE(big.lineSkip, big.height);
    // Sizes are clamped to 1 through 512: 0 measures as 1 and 100000 as 512.
    EXPECT_EQ(fonts.Metrics(FontFace::Regular, 0).height, fonts.Metrics(FontFace::Regular, 1).height);
    EXPECT_EQ(fonts.Metrics(FontFace::Regular, 100000).height, fonts.Metrics(FontFace::Regular, 512).height);
    EXPECT_EQ(fonts.Metrics(FontFace::Regular, 12).height, small.height) << "reopened after eviction";
}

TEST_F(FontCacheTest, MissingFontsFallBackOrDrawNothing) {
    LogCapture log;
    FontCache fonts(*m_device, {.boldPath = "/no/bold.ttf", .cjkPath = "/no/cjk.ttc"});
    EXPECT_GT(fonts.Metrics(FontFace::Cjk, 20).height, 0);
    EXPECT_TRUE(fonts.Render(FontFace::Bold, 20, true, "bold"));
    // A second CJK request in another size must not log the missing file again.
    fonts.Render(FontFace::Cjk, 30, false, "x");
    EXPECT_TRUE(log.Contains("/no/bold.ttf"));
    EXPECT_TRUE(log.Contains("/no/cjk.ttc"));
    EXPECT_EQ(log.Lines().size(), 2u) << "each missing file is reported once";

    // With no regular font there is nothing left to fall back on: rendering gives null, and width
    // and height are 0.
    FontCache none(*m_device, {.regularPath = "/no/regular.ttf"});
    EXPECT_FALSE(none.Render(FontFace::Regular, 20, false, "text"));
    EXPECT_EQ(none.MeasureWidth(FontFace::Regular, 20, false, "text"), 0);
    EXPECT_EQ(none.Metrics(FontFace::Regular, 20).height, 0);
    EXPECT_TRUE(log.Contains("/no/regular.ttf"));
}

} // namespace
} // namespace eng
