#include "platform/render/PixelImage.h"

#include "platform/Log.h"
#include "platform/render/RenderTestSupport.h"
#include "support/HostilePictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace eng {
namespace {

// Red grows with x, green with y and alpha falls with x, so swapped axes or channels show up.
// Widths and heights up to 26 keep the products within a byte.
PixelImage Gradient(int w, int h) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 200,
                                     static_cast<std::uint8_t>(255 - x)});
    return PixelImage(w, h, std::move(rgba));
}

TEST(PixelImage, AtReadsRgbaAndIsClearOutside) {
    const PixelImage image = Gradient(3, 2);
    EXPECT_TRUE(test::Near(image.At(2, 1), Color::Bytes(20, 10, 200, 253)));
    EXPECT_EQ(image.At(3, 0), Color::Clear());
    EXPECT_EQ(image.At(-1, 0), Color::Clear());
    EXPECT_EQ(image.At(0, 2), Color::Clear());
}

TEST(PixelImage, MismatchedBytesGiveAnEmptyImage) {
    LogCapture log;
    // A 4 by 4 image needs 64 bytes; with 10 it must become empty, not partly filled.
    const PixelImage image(4, 4, std::vector<std::uint8_t>(10));
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.At(0, 0), Color::Clear());
    EXPECT_TRUE(log.Contains("does not match"));
}

TEST(PixelImage, EncodedPngDecodesToTheSamePixels) {
    const PixelImage image = Gradient(7, 5);
    const std::vector<std::uint8_t> png = image.EncodePng();
    ASSERT_GT(png.size(), 8u);
    // The final 1 makes SDL_image close the stream. The stream only points into png, which must
    // live until the decode is done.
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_TRUE(decoded) << IMG_GetError();
    EXPECT_EQ(decoded->w, 7);
    EXPECT_EQ(decoded->h, 5);
    // RGBA32 fixes the byte order in memory, whatever format the decoder chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_TRUE(rgba);
    // Points at x 4, y 3, going down by pitch since rows may be padded: 4 * 10 = 40, 3 * 10 = 30,
    // alpha 255 - 4 = 251.
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + 3 * rgba->pitch + 4 * 4;
    EXPECT_EQ(p[0], 40);
    EXPECT_EQ(p[1], 30);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(p[3], 251);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
}

TEST(PixelImage, SavePngWritesALoadableFile) {
    const std::string path = ::testing::TempDir() + "pixel_image.png";
    ASSERT_TRUE(Gradient(9, 4).SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    EXPECT_EQ(loaded->w, 9);
    EXPECT_EQ(loaded->h, 4);
    SDL_FreeSurface(loaded);
}

TEST(PixelImage, LoadPngReadsBackWhatSavePngWrote) {
    const std::string path = ::testing::TempDir() + "pixel_image_back.png";
    const PixelImage image = Gradient(6, 3);
    ASSERT_TRUE(image.SavePng(path));
    const PixelImage back = PixelImage::LoadPng(path);
    ASSERT_EQ(back.Width(), 6);
    ASSERT_EQ(back.Height(), 3);
    // PNG is lossless, so the bytes must be equal, alpha included.
    EXPECT_EQ(back.Bytes(), image.Bytes());

    LogCapture log;
    EXPECT_TRUE(PixelImage::LoadPng(::testing::TempDir() + "no_such_picture.png").Empty());
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(PixelImage, EmptyImageIsNotEncoded) {
    LogCapture log;
    EXPECT_TRUE(PixelImage().EncodePng().empty());
    EXPECT_FALSE(PixelImage().SavePng(::testing::TempDir() + "empty.png"));
    EXPECT_TRUE(log.Contains("empty image"));
}

TEST(PixelImage, OnlyWholePngFilesAreDecoded) {
    for (const testsupport::HostilePicture& h : testsupport::HostilePictures()) {
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(h.bytes.data()), h.bytes.size());
        std::string error;
        const PixelImage image = PixelImage::DecodePng(bytes, &error);
        if (std::string_view(h.name).find("4097") != std::string_view::npos) {
            EXPECT_EQ(image.Width(), 4097) << "a whole PNG of any size is read; the callers hold the caps";
            continue;
        }
        EXPECT_TRUE(image.Empty()) << h.name;
        EXPECT_FALSE(error.empty()) << h.name;
        if (!PixelImage::IsPng(bytes)) {
            EXPECT_FALSE(PixelImage::ProbeSize(bytes)) << h.name;
        }
    }
    LogCapture log;
    EXPECT_TRUE(PixelImage::DecodePng(std::span<const std::uint8_t>()).Empty());
    EXPECT_TRUE(log.Contains("no picture to decode")) << "without a place for the reason it is logged";
}

} // namespace
} // namespace eng
