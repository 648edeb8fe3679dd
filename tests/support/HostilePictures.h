#pragma once
// Bytes a picture host might send that are no picture to keep: other
// formats (the readers of which are not built in), a side over the cap,
// damaged PNGs and noise. Each holds its name for a failure message.
#include "platform/render/PixelImage.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// The deflate of the PNG writer, built into the game beside it.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace testsupport {

struct HostilePicture {
    const char* name;
    std::string bytes;
};

inline std::string Chars(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

inline std::string SmallPng(int w, int h) {
    return Chars(eng::PixelImage(w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 180)).EncodePng());
}

inline void AppendChunk(std::string& png, const char* type, const std::string& data) {
    auto be32 = [&png](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string typed = type + data;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : typed) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    png += typed;
    be32(~crc);
}

// An 8 x 8 PNG (264 bytes of image data) whose data inflates to 8 MiB.
inline std::string InflatingPng() {
    std::vector<unsigned char> zeros(8u << 20, 0);
    int size = 0;
    unsigned char* z = stbi_zlib_compress(zeros.data(), static_cast<int>(zeros.size()), &size, 8);
    std::string idat(reinterpret_cast<const char*>(z), static_cast<size_t>(size));
    std::free(z);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", std::string("\0\0\0\x08\0\0\0\x08\x08\x06\0\0\0", 13));
    AppendChunk(png, "IDAT", idat);
    AppendChunk(png, "IEND", "");
    return png;
}

inline std::vector<HostilePicture> HostilePictures() {
    auto write = [](auto writer) {
        std::string out;
        auto append = [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        };
        std::vector<std::uint8_t> rgb(16 * 16 * 3, 90);
        writer(append, &out, rgb.data());
        return out;
    };
    const std::string jpeg = write([](auto f, void* ctx, const std::uint8_t* px) { stbi_write_jpg_to_func(f, ctx, 16, 16, 3, px, 90); });
    const std::string bmp = write([](auto f, void* ctx, const std::uint8_t* px) { stbi_write_bmp_to_func(f, ctx, 16, 16, 3, px); });
    std::string noise(4096, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    const std::string png = SmallPng(8, 8);
    std::string longChunk = png;
    longChunk.replace(33, 4, "\x7f\xff\xff\xf0", 4); // the first chunk after the header claims 2 GiB
    std::string badData = png;
    for (size_t i = 40; i < badData.size() - 12; ++i) badData[i] = static_cast<char>(badData[i] ^ 0x5A);
    return {
        {"a 16-bit PNM header of 19 bytes", std::string("P6\n1024 1024\n65535\n")},
        {"a JPEG", jpeg},
        {"a BMP", bmp},
        {"a GIF header", std::string("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13)},
        {"a PNG 4097 pixels wide", SmallPng(4097, 1)},
        {"a PNG cut after its header", png.substr(0, 40)},
        {"a PNG with damaged data", badData},
        {"a PNG with a chunk longer than the file", longChunk},
        {"a PNG whose data inflates to 8 MiB", InflatingPng()},
        {"random bytes", noise},
        {"nothing", std::string()},
    };
}

} // namespace testsupport
