#include "platform/render/PixelImage.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>

namespace eng {

PixelImage::PixelImage(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_rgba(std::move(rgba)) {
    if (width < 0 || height < 0 || m_rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("PixelImage: byte count does not match the size; image dropped");
        m_width = m_height = 0;
        m_rgba.clear();
    }
}

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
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
        out.clear();
    }
    return out;
}

bool PixelImage::SavePng(const std::string& path) const {
    const std::vector<std::uint8_t> png = EncodePng();
    if (png.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("PixelImage: cannot open " + path + " for writing");
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (std::fclose(f) != 0 || !ok) {
        Log::Error("PixelImage: writing " + path + " failed");
        return false;
    }
    return true;
}

PixelImage PixelImage::LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("PixelImage: cannot read " + path + " (" + IMG_GetError() + ")");
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("PixelImage: cannot convert " + path + " to RGBA (" + SDL_GetError() + ")");
        return {};
    }
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    std::vector<std::uint8_t> bytes(row * static_cast<size_t>(rgba->h));
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) std::memcpy(&bytes[row * static_cast<size_t>(y)], pixels + y * rgba->pitch, row);
    PixelImage image(rgba->w, rgba->h, std::move(bytes));
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace eng
