/*
 * Checks how SVG sprites become textures that are shared by size step, kept within a byte budget
 * and made ahead by workers. The fixture gives each test a new headless device and a cache that
 * reads from the fixtures folder; tests of the budget build further caches on the same device.
 * Drawing is judged by pixels read back over a blue background, caching by texture pointers,
 * widths, raster counts and bytes. Prefetched work has to be awaited with FinishPrefetch before
 * its result is checked. The live-byte counters cover all textures, so tests that use them
 * subtract what the others hold.
 */
#include "platform/render/SpriteCache.h"

#include "platform/Log.h"
#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace eng {
namespace {

using test::Near;

// Has no red, so any red read back comes from what was drawn.
const Color kBlue{0, 0, 1, 1};

class SpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_device = test::Headless();
        ASSERT_TRUE(m_device);
        m_cache = std::make_unique<SpriteCache>(*m_device, SpriteCacheDef{.assetsRoot = test::FixturesDir()});
    }
    // The size is the full side of a square around the centre: 100 at (100, 100) covers 50 to 150.
    void DrawAt(const Texture* texture, Vec2 center, float size, Color tint = Color::White()) {
        m_device->DrawQuad({.corners = RectCorners(center, {size, size}), .tint = tint, .texture = texture});
    }
    // Counts lines and not occurrences, as each line adds 0 or 1.
    int ErrorsMentioning(const LogCapture& log, std::string_view what) {
        int n = 0;
        for (const std::string& line : log.Lines()) n += line.find(what) != std::string::npos;
        return n;
    }
    // Declared before the cache, which is built on a reference to it, so that the cache is
    // destroyed first.
    std::unique_ptr<RenderDevice> m_device;
    std::unique_ptr<SpriteCache> m_cache;
};

TEST_F(SpriteCacheTest, SvgDrawsTintedAndFadedWithSoftEdges) {
    const TexturePtr dot = m_cache->Get("dot", 100, 100);
    ASSERT_TRUE(dot);
    // A failed load also returns a texture, so a non-null result alone would not show that the
    // sprite was read.
    ASSERT_NE(dot, m_cache->Placeholder());
    m_device->Clear(kBlue);
    // The dot is pure red. Red comes to 1 x 0.5 tint x 0.5 alpha = 0.25, and the blue keeps 1 -
    // 0.5 = 0.5.
    DrawAt(dot.get(), {100, 100}, 100, Color(0.5f, 1, 1, 0.5f));
    const PixelImage image = m_device->ReadPixels();
    // Red times the tint (half red), half covering the blue.
    EXPECT_TRUE(Near(image.At(100, 100), Color(0.25f, 0, 0.5f)));
    // This point is 40 pixels from the centre and so within the disc, while (55, 55) below is
    // about 64 away, in the square's corner.
    EXPECT_TRUE(Near(image.At(100, 60), Color(0.25f, 0, 0.5f)));
    // The circle's transparent corners leave the background alone.
    EXPECT_TRUE(Near(image.At(55, 55), kBlue));
    EXPECT_TRUE(Near(image.At(145, 145), kBlue));
    // Red is 0.25 inside and 0 outside, so values between 0.03 and 0.22 are partly covered pixels.
    // With a radius of at least 40 the rim is over 250 pixels long, well above the 100 asked for.
    int rim = 0; // pixels part way between the disc and the background
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 160; ++x) rim += image.At(x, y).r > 0.03f && image.At(x, y).r < 0.22f;
    EXPECT_GT(rim, 100) << "antialiased rim";
}

TEST_F(SpriteCacheTest, RastersAreSharedWithinASizeStep) {
    const TexturePtr a = m_cache->Get("dot", 100, 100);
    EXPECT_EQ(a->Width(), 128);
    EXPECT_EQ(a->Height(), 128);
    // Both 100 and 120 round up to 128, so the same texture has to come back, not just an equal
    // one.
    EXPECT_EQ(m_cache->Get("dot", 110, 120), a) << "a zoom inside the step reuses the raster";
    const TexturePtr big = m_cache->Get("dot", 300, 300);
    EXPECT_NE(big, a);
    EXPECT_EQ(big->Width(), 320);
    EXPECT_EQ(m_cache->RasterCount(), 2u);
    EXPECT_EQ(m_cache->BytesUsed(), a->Bytes() + big->Bytes());
}

TEST_F(SpriteCacheTest, StretchedSpriteCoversBothSides) {
    EXPECT_EQ(m_cache->NaturalSize("wide"), Vec2(200, 100)); // from the viewBox
    EXPECT_EQ(m_cache->NaturalSize("dot"), Vec2(64, 64));    // from width and height
    // The height decides: 50 of 100 needs a scale of 0.5 and the width only 0.25. At 0.5 the
    // sprite is 100 x 50, whose longer side rounds up to 128, and the shorter follows in
    // proportion.
    const TexturePtr wide = m_cache->Get("wide", 50, 50);    // drawn squashed to a square
    EXPECT_EQ(wide->Width(), 128);
    EXPECT_EQ(wide->Height(), 64);
}

TEST(SpriteCacheBucket, Steps) {
    struct Case {
        float pixels;
        int bucket;
    };
    // Sizes round up to a step, with 32 as the least and 4096 as the most. The larger steps
    // include quarters between powers of two, such as 160 after 128 and 1280 after 1024. NaN fails
    // every comparison, so it needs a defined result of its own.
    const Case cases[] = {
        {0, 32},      {10, 32},     {32, 32},     {33, 64},    {100, 128},   {129, 160},  {256, 256},
        {300, 320},   {1000, 1024}, {1100, 1280}, {5000, 4096}, {-4, 32},
        {std::numeric_limits<float>::quiet_NaN(), 32}, {std::numeric_limits<float>::infinity(), 4096},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteCache::BucketSize(c.pixels), c.bucket) << c.pixels;
}

TEST_F(SpriteCacheTest, MissingSpriteIsMagentaAndLoggedOnce) {
    // The capture has to exist before the first Get, since the error is logged only then.
    LogCapture log;
    const TexturePtr first = m_cache->Get("no_such_sprite", 40, 40);
    // A different size is asked for, so the failure must be remembered for the name and not for
    // one raster.
    const TexturePtr again = m_cache->Get("no_such_sprite", 400, 400);
    EXPECT_EQ(first, m_cache->Placeholder());
    EXPECT_EQ(again, first);
    EXPECT_FALSE(m_cache->Loadable("no_such_sprite"));
    EXPECT_EQ(m_cache->NaturalSize("no_such_sprite"), Vec2(100, 100));
    EXPECT_EQ(ErrorsMentioning(log, "art/no_such_sprite.svg"), 1);

    m_device->Clear(kBlue);
    DrawAt(first.get(), {100, 100}, 40);
    EXPECT_TRUE(Near(m_device->ReadPixels().At(100, 100), Color(1, 0, 1)));
}

TEST_F(SpriteCacheTest, BrokenSvgIsAPlaceholderNamingTheFile) {
    LogCapture log;
    EXPECT_EQ(m_cache->Get("broken", 64, 64), m_cache->Placeholder());
    EXPECT_EQ(m_cache->Get("broken", 64, 64), m_cache->Placeholder());
    EXPECT_EQ(ErrorsMentioning(log, "art/broken.svg"), 1);
    EXPECT_TRUE(log.Contains("not valid XML"));
}

TEST_F(SpriteCacheTest, BudgetEvictsOldRastersButHeldOnesStayDrawable) {
    // The budget is one byte more than a raster of 128 x 128 needs, while the one of 320 x 320
    // takes 409600 bytes, far above it.
    SpriteCache small(*m_device, {.budgetBytes = 128 * 128 * 4 + 1, .assetsRoot = test::FixturesDir()});
    const TexturePtr held = small.Get("dot", 100, 100);
    const TexturePtr big = small.Get("dot", 300, 300); // over budget alone: kept, the older one goes
    EXPECT_EQ(small.RasterCount(), 1u);
    EXPECT_EQ(small.BytesUsed(), big->Bytes());
    // The first texture is still held here, so its address can't be given to the new one and the
    // pointers can be compared.
    EXPECT_NE(small.Get("dot", 100, 100), held) << "evicted, so rasterised anew";

    m_device->Clear(kBlue);
    DrawAt(held.get(), {100, 100}, 100);
    EXPECT_TRUE(Near(m_device->ReadPixels().At(100, 100), Color(1, 0, 0)));
}

TEST_F(SpriteCacheTest, LeastRecentlyUsedGoesFirstAndBeforeTheNewRasterIsUploaded) {
    // Rasters of the dot: 128 (64 KiB), 160 (100 KiB) and 224 (196 KiB) texels a side.
    const std::size_t r128 = 128 * 128 * 4, r160 = 160 * 160 * 4, r224 = 224 * 224 * 4;
    // The budget is 65536 + 200704 = 266240 bytes. Adding the 224 to the 128 and the 160 would
    // make 368640; without the 160 the total is exactly the budget, which is allowed.
    SpriteCache cache(*m_device, {.budgetBytes = r128 + r224, .assetsRoot = test::FixturesDir()});
    // Weak pointers don't keep a raster alive, so expired() shows whether the cache has let go of
    // it.
    std::weak_ptr<Texture> small = cache.Get("dot", 100, 100);
    std::weak_ptr<Texture> middle = cache.Get("dot", 130, 130);
    ASSERT_EQ(cache.BytesUsed(), r128 + r160);
    cache.Get("dot", 100, 100); // the 128 is used again: the 160 is now the oldest

    // The bytes held by textures outside this cache, taken off the peak below.
    const std::size_t others = Texture::LiveBytes() - cache.BytesUsed();
    // Reset just before the Get under test, so the peak covers only the eviction and the upload.
    Texture::ResetPeakLiveBytes();
    const TexturePtr big = cache.Get("dot", 200, 200);
    ASSERT_EQ(big->Width(), 224);
    EXPECT_TRUE(middle.expired()) << "the least recently used raster went";
    EXPECT_FALSE(small.expired()) << "the one used since stays";
    EXPECT_EQ(cache.Get("dot", 100, 100), small.lock());
    EXPECT_EQ(cache.RasterCount(), 2u);
    EXPECT_EQ(cache.BytesUsed(), r128 + r224);
    // The old raster was let go before the new one was made: the textures
    // alive never passed the budget, not even during the upload.
    EXPECT_LE(Texture::PeakLiveBytes() - others, cache.BytesUsed());
}

TEST_F(SpriteCacheTest, StaysWithinItsBudgetOverManySizes) {
    const std::size_t budget = 600u << 10;
    SpriteCache cache(*m_device, {.budgetBytes = budget, .assetsRoot = test::FixturesDir()});
    const std::size_t others = Texture::LiveBytes();
    Texture::ResetPeakLiveBytes();
    // The largest size, 360, rounds up to 384, whose 589824 bytes stay under the 614400 of the
    // budget. A raster too large by itself would be kept and break the checks.
    for (float size = 40; size <= 360; size += 20) { // each raster alone fits
        cache.Get("dot", size, size);
        cache.Get("wide", size, size / 2);
        EXPECT_LE(cache.BytesUsed(), budget) << size;
    }
    EXPECT_LE(Texture::PeakLiveBytes() - others, budget);
}

// A raster a worker made ahead is the one a frame would have made itself.
TEST_F(SpriteCacheTest, PrefetchedRastersAreMadeAheadAndEqualOnesMadeNow) {
    EXPECT_FALSE(m_cache->Ready("dot", 300, 300)) << "asking what is held makes nothing";
    EXPECT_EQ(m_cache->RasterCount(), 0u);
    m_cache->Prefetch("dot", 300, 300);
    m_cache->Prefetch("dot", 300, 300); // queued once
    // A sprite that can't be parsed must neither hold up FinishPrefetch nor count as a raster.
    m_cache->Prefetch("broken", 300, 300);
    m_cache->FinishPrefetch();
    EXPECT_EQ(m_cache->RasterCount(), 1u);
    const TexturePtr ahead = m_cache->Ready("dot", 300, 300);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(m_cache->Get("dot", 300, 300), ahead);

    SpriteCache other(*m_device, {.assetsRoot = test::FixturesDir()});
    const TexturePtr now = other.Get("dot", 300, 300);
    // Draws either texture in the same place on the same background, so the bytes differ only if
    // the rasters do. The drawn side of 320 equals the raster's width.
    auto pixels = [&](const TexturePtr& t) {
        m_device->Clear(kBlue);
        DrawAt(t.get(), {200, 200}, 320);
        return m_device->ReadPixels();
    };
    EXPECT_TRUE(pixels(ahead).Bytes() == pixels(now).Bytes());
}

// A frame that must not stall gets a raster too large to make at once from a
// stand-in while a worker makes it: the nearest larger size held, else the
// largest held, else a coarse one made now. A small one is made at once.
TEST_F(SpriteCacheTest, GetSoonDrawsAStandInWhileALargeRasterIsMade) {
    struct Row {
        const char* what;
        std::vector<float> held; // drawn sizes made before
        float wanted;
        bool exact;
        int standInWidth;
    };
    // A wanted size of 1000 means a raster of 1024. In the last row 1280 and 2048 are both large
    // enough and the smaller wins; with only 128 and 320 held, 320 is the best there is.
    const Row rows[] = {
        {"a small raster", {}, 100, true, 128},
        {"nothing held", {}, 1000, false, 160},
        {"a smaller size held", {100, 300}, 1000, false, 320},
        {"a larger size held", {300, 2000}, 1000, false, 2048},
        {"the nearest larger", {1100, 2000, 300}, 1000, false, 1280},
    };
    for (const Row& row : rows) {
        SpriteCache cache(*m_device, {.budgetBytes = 64u << 20, .assetsRoot = test::FixturesDir()});
        for (float size : row.held) cache.Get("dot", size, size);
        // Starts as the opposite of what is expected, so a call that never sets the flag fails the
        // check.
        bool exact = !row.exact;
        const TexturePtr soon = cache.GetSoon("dot", row.wanted, row.wanted, &exact);
        ASSERT_TRUE(soon) << row.what;
        EXPECT_EQ(exact, row.exact) << row.what;
        EXPECT_EQ(soon->Width(), row.standInWidth) << row.what;
        // Nothing here calls Prefetch: GetSoon itself must have queued the full raster for this
        // wait to bring it in.
        cache.FinishPrefetch();
        const TexturePtr later = cache.GetSoon("dot", row.wanted, row.wanted, &exact);
        EXPECT_TRUE(exact) << row.what << ": the worker's raster is in";
        EXPECT_EQ(later->Width(), SpriteCache::BucketSize(row.wanted)) << row.what;
    }
}

// Dropping a raster the screen still shows only makes it again next frame
// (a panel over a map page thrashed so); a guess at what comes next never
// pushes out what is held.
TEST_F(SpriteCacheTest, RastersOnScreenOutliveTheBudgetAndPrefetchesNeverPushThemOut) {
    const std::size_t r128 = 128 * 128 * 4, r224 = 224 * 224 * 4;
    // The budget has room for the 224 alone; together with the 128 it is exceeded.
    SpriteCache cache(*m_device, {.budgetBytes = r224 + 1, .assetsRoot = test::FixturesDir()});
    // The frame count is what protects rasters in use. The budget tests above never call NewFrame,
    // and there older rasters are evicted at once.
    cache.NewFrame();
    // A raw pointer, so the test doesn't keep the raster alive; it serves only to compare
    // addresses.
    const Texture* a = cache.Get("dot", 100, 100).get();
    cache.Get("dot", 200, 200);
    EXPECT_EQ(cache.RasterCount(), 2u) << "both shown in this frame";
    cache.NewFrame();
    cache.Get("dot", 200, 200);
    EXPECT_EQ(cache.Ready("dot", 100, 100).get(), a) << "shown in the last frame";
    // Two calls in a row leave a whole frame in which nothing is drawn, so the 128 was shown
    // neither in this frame nor in the last.
    cache.NewFrame();
    cache.NewFrame();
    cache.Get("dot", 200, 200);
    // A new raster of 160 needs room, which sets off the eviction checked next.
    cache.Get("dot", 150, 150);
    EXPECT_FALSE(cache.Ready("dot", 100, 100)) << "not shown for two frames";
    EXPECT_TRUE(cache.Ready("dot", 200, 200)) << "shown now";

    // Exactly filled by the raster of 128, so a prefetched one could enter only by pushing it out.
    SpriteCache full(*m_device, {.budgetBytes = r128, .assetsRoot = test::FixturesDir()});
    full.Get("dot", 100, 100);
    full.Prefetch("dot", 300, 300);
    full.FinishPrefetch();
    EXPECT_EQ(full.RasterCount(), 1u);
    EXPECT_TRUE(full.Ready("dot", 100, 100));
}

TEST_F(SpriteCacheTest, ClearDropsWhatTheWorkersStillMake) {
    for (float size : {300.f, 600.f, 900.f, 1200.f}) m_cache->Prefetch("dot", size, size);
    m_cache->Clear();
    // Waits for what the workers had begun before Clear; counts read earlier could be zero just
    // because nothing had arrived yet.
    m_cache->FinishPrefetch();
    EXPECT_EQ(m_cache->RasterCount(), 0u);
    EXPECT_EQ(m_cache->BytesUsed(), 0u);
}

TEST_F(SpriteCacheTest, ImageBytesDecodeOrFailCleanly) {
    std::vector<std::uint8_t> rgba(6 * 3 * 4, 255);
    // The PNG is encoded here from 6 x 3 opaque white pixels, so the expected size is known
    // without an image file.
    const std::vector<std::uint8_t> png = PixelImage(6, 3, rgba).EncodePng();
    const TexturePtr texture = m_cache->LoadImageBytes(png);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 6);
    EXPECT_EQ(texture->Height(), 3);

    LogCapture log;
    const std::vector<std::uint8_t> junk = {'<', 'h', 't', 'm', 'l', '>', 0, 1, 2, 3};
    EXPECT_FALSE(m_cache->LoadImageBytes(junk));
    EXPECT_TRUE(log.Contains("10-byte image"));
    // The first half keeps the PNG signature, so this fails in the decoder later than the junk
    // does.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(m_cache->LoadImageBytes(truncated));
    EXPECT_FALSE(m_cache->LoadImageBytes({}));
    // One line for each of the three failures, the empty input included. The capture began after
    // the successful load.
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(SpriteCacheTest, AssetsRootFromEnvironmentOrSetter) {
    const char* old = std::getenv("TAMBLO_ASSETS");
    // Copied, because setenv and unsetenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TAMBLO_ASSETS", "/somewhere/assets", 1);
    EXPECT_EQ(SpriteCache(*m_device).AssetsRoot(), "/somewhere/assets");
    unsetenv("TAMBLO_ASSETS");
    EXPECT_EQ(SpriteCache(*m_device).AssetsRoot(), std::string(TAMBLO_SOURCE_DIR) + "/assets");
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (old) setenv("TAMBLO_ASSETS", saved.c_str(), 1);

    LogCapture log;
    // The name alone must not bring back a sprite from the former root: the lookup has to go to
    // the new folder, fail there and log the new path.
    m_cache->SetAssetsRoot("/no/such/root");
    EXPECT_EQ(m_cache->Get("dot", 10, 10), m_cache->Placeholder()) << "the old folder's sprite is forgotten";
    EXPECT_TRUE(log.Contains("/no/such/root/art/dot.svg"));
}

} // namespace
} // namespace eng
