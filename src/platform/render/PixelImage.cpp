/*
 * Converts between tightly packed RGBA rows in memory and PNG bytes or files through the stb
 * libraries. LoadPng gathers a file's bytes and hands them to DecodePng, which checks the
 * signature, then the chunks and the inflated size, and only then runs stb_image. Decoded pixels
 * pass through the checking constructor, so an image holds exactly width * height * 4 bytes. In
 * the other direction SavePng writes what EncodePng returns and takes an empty result as failure.
 */
#include "platform/render/PixelImage.h"

#include "platform/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
// Pictures come from downloads too: the PNG reader is the only one built in.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {
namespace {

// Anything bigger is no picture of ours: 8192 x 8192 at 4 bytes a pixel.
constexpr std::uint64_t kMaxRawBytes = 256ull << 20;

// PNG stores its integers high byte first: 0, 0, 1, 2 gives 258. Widening before the shift keeps a
// high byte of 128 or more out of the sign bit of an int.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// stb_image grows its buffers to whatever a chunk length or a deflate stream
// claims (gigabytes from a few bytes). Before it runs: every chunk lies
// within the bytes, and the image data inflates to no more than the
// header's size needs.
bool PngWithinBounds(std::span<const std::uint8_t> bytes, std::string& why) {
    // Starts after the 8-byte signature. The caller must have run IsPng, or the subtraction below
    // would wrap on shorter input.
    size_t at = 8;
    bool header = false, iphone = false;
    std::uint64_t raw = 0;
    std::vector<std::uint8_t> idat;
    for (;;) {
        // A chunk takes 12 bytes besides its data: length, type and checksum. A file without IEND
        // ends up here as well.
        if (bytes.size() - at < 12) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        const std::uint32_t length = Be32(&bytes[at]);
        // Compared by subtraction, so a huge length cannot overflow a sum; it also keeps `at`
        // within the bytes after the advance below.
        if (length > bytes.size() - at - 12) {
            why = "a chunk runs past the end of the file";
            return false;
        }
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = &bytes[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
            // The fields up to data[12] are read only when the header has its 13 bytes; another
            // length becomes -1 and is refused, as is a second header.
            const int colour = length == 13 ? data[9] : -1;
            if (header || colour < 0 || colour > 6 || kChannels[colour] == 0) {
                why = "the header is not one of a PNG";
                return false;
            }
            // Bits per pixel are channels times bit depth. Rows round up to whole bytes and gain a
            // filter byte: 10 x 4 grey at 1 bit is (17 / 8 + 1) * 4 = 12 bytes.
            const std::uint64_t w = Be32(data), h = Be32(data + 4), bits = std::uint64_t(kChannels[colour]) * data[8];
            raw = ((w * bits + 7) / 8 + 1) * h;
            // Interlaced rows come in seven passes, each row with its own filter byte and rounding.
            if (data[12] != 0) raw += 16 * (h + 8);
            if (raw > kMaxRawBytes) {
                why = "the picture is too large";
                return false;
            }
            header = true;
        } else if (std::memcmp(type, "CgBI", 4) == 0) {
            iphone = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The image data may be split over several chunks that form one compressed stream, so
            // they are joined before inflating.
            idat.insert(idat.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + size_t(length);
    }
    if (!header || idat.empty() || idat.size() > static_cast<size_t>(INT32_MAX)) {
        why = "no header or no image data";
        return false;
    }
    // The spare byte lets a stream that is one byte too long show up as n > raw. The buffer is
    // fixed, so longer ones fail in the decoder; shorter ones pass here.
    std::vector<char> out(static_cast<size_t>(raw) + 1);
    const char* in = reinterpret_cast<const char*>(idat.data());
    // Files with a CgBI chunk carry bare deflate data without the zlib header.
    const int n = iphone ? stbi_zlib_decode_noheader_buffer(out.data(), static_cast<int>(out.size()), in, static_cast<int>(idat.size()))
                         : stbi_zlib_decode_buffer(out.data(), static_cast<int>(out.size()), in, static_cast<int>(idat.size()));
    if (n < 0 || static_cast<std::uint64_t>(n) > raw) {
        why = "the image data does not inflate to the size its header gives";
        return false;
    }
    return true;
}

} // namespace

PixelImage::PixelImage(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
    // Tests the member, since the parameter has been moved from. Negative sizes are ruled out
    // before the cast to size_t.
    if (width < 0 || height < 0 || m_rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("PixelImage: byte count does not match the size; image dropped");
        m_width = m_height = 0;
        m_rgba.clear();
    }
}

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // Four bytes a pixel: in an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    return Color::Bytes(p[0], p[1], p[2], p[3]);
}

std::vector<std::uint8_t> PixelImage::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (Empty()) {
        Log::Error("PixelImage: cannot encode an empty image as PNG");
        return out;
    }
    auto append = [](void* ctx, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* begin = static_cast<std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &out, m_width, m_height, 4, m_rgba.data(), m_width * 4)) {
        Log::Error("PixelImage: PNG encoding failed");
        // Drops partial output, because callers recognise failure by an empty vector.
        out.clear();
    }
    return out;
}

bool PixelImage::IsPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

PixelImage PixelImage::DecodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        else Log::Error("PixelImage: " + why);
        return PixelImage();
    };
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("no picture to decode");
    if (!IsPng(bytes)) return fail("the bytes are not a PNG file");
    if (std::string why; !PngWithinBounds(bytes, why)) return fail(why);
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey, palette and RGB pictures to RGBA; `channels`
    // receives the file's own count and is not needed.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return fail(std::string("the picture cannot be decoded (") + stbi_failure_reason() + ")");
    std::vector<std::uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return PixelImage(w, h, std::move(rgba));
}

// Skips the chunk walk and the inflating, so a size returned here does not mean DecodePng will
// accept the picture.
std::optional<PixelImage::Size> PixelImage::ProbeSize(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX) || !IsPng(bytes)) return std::nullopt;
    Size s;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &s.width, &s.height, &channels))
        return std::nullopt;
    return s;
}

bool PixelImage::SavePng(const std::string& path) const {
    // Encoding comes before opening, so a failed encode leaves an existing file untouched.
    const std::vector<std::uint8_t> png = EncodePng();
    if (png.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("PixelImage: cannot open " + path + " for writing");
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered bytes may reach the disk only on closing, so fclose can report the failure. It
    // stands first so that the file is closed even after a short write.
    if (std::fclose(f) != 0 || !ok) {
        Log::Error("PixelImage: writing " + path + " failed");
        return false;
    }
    return true;
}

PixelImage PixelImage::LoadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened stops here; an empty one goes on and is refused by DecodePng.
    if (!in && !in.eof()) {
        Log::Error("PixelImage: cannot read " + path);
        return {};
    }
    return DecodePng(bytes);
}

} // namespace eng
