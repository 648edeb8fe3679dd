#include "platform/render/ImageLibrary.h"

#include "platform/LazyLibrary.h"
#include "platform/Log.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/SpriteCache.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace eng {

// Without SDL_image a sprite has no texture (it is not drawn, as the log
// says) and a downloaded picture does not decode; the reason is logged once,
// not once a sprite.
TEST(ImageLibrary, WithoutTheLibrarySpritesHaveNoTexture) {
    auto device = test::Headless();
    ASSERT_TRUE(device);
    LazyLibrary<ImageLibrary> missing({"libtamblo-no-image.so.0"}, "sprites and downloaded pictures are not drawn");
    ImageLibrary::StandIn(&missing);
    struct Back {
        ~Back() { ImageLibrary::StandIn(nullptr); }
    } back;
    LogCapture log;
    {
        SpriteCache cache(*device, SpriteCacheDef{.assetsRoot = test::FixturesDir()});
        EXPECT_EQ(cache.Get("dot", 100, 100), nullptr);
        EXPECT_EQ(cache.Get("wide", 50, 50), nullptr);
        EXPECT_EQ(cache.Get("dot", 300, 300), nullptr);
        EXPECT_EQ(cache.Get("broken", 100, 100), cache.Placeholder()) << "a broken file is still told by the placeholder";
        EXPECT_EQ(cache.RasterCount(), 0u);
        const std::uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
        EXPECT_FALSE(cache.LoadImageBytes(bytes));
    }
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("libtamblo-no-image.so.0") != l.npos; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("could not be rasterised") != l.npos ||
                                       (l.find("placeholder") != l.npos && l.find("broken") == l.npos);
                            }),
              0);
    EXPECT_TRUE(log.Contains("sprites and downloaded pictures are not drawn"));

    ImageLibrary::StandIn(nullptr);
    SpriteCache cache(*device, SpriteCacheDef{.assetsRoot = test::FixturesDir()});
    EXPECT_NE(cache.Get("dot", 100, 100), cache.Placeholder()) << "the usual library rasterises again";
}

} // namespace eng
