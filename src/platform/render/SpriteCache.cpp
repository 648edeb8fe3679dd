#include "platform/render/SpriteCache.h"

#include "platform/Log.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderDevice.h"
#include "platform/storage/AssetsFolder.h"

#include <SDL.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

// An SVG length in pixels ("24", "24px", "18pt", "10mm"); nothing for
// percentages and junk, so the viewBox decides.
std::optional<float> Length(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    if (end == text || !std::isfinite(v) || v <= 0) return std::nullopt;
    const std::string_view unit(end);
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96.f / 72.f;
    if (unit == "pc") return v * 16.f;
    if (unit == "mm") return v * 96.f / 25.4f;
    if (unit == "cm") return v * 96.f / 2.54f;
    if (unit == "in") return v * 96.f;
    return std::nullopt;
}

std::optional<Vec2> ViewBoxSize(const char* text) {
    if (!text) return std::nullopt;
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    std::istringstream in(s);
    float x, y, w, h;
    if (!(in >> x >> y >> w >> h) || !(w > 0) || !(h > 0)) return std::nullopt;
    return Vec2{w, h};
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

SpriteCache::SpriteCache(RenderDevice& device, SpriteCacheDef def)
    : m_device(device), m_def(std::move(def)), m_root(m_def.assetsRoot.empty() ? AssetsFolder::Default() : m_def.assetsRoot) {}

void SpriteCache::SetAssetsRoot(std::string root) {
    m_root = std::move(root);
    m_sources.clear();
    Clear();
}

void SpriteCache::Clear() {
    m_lru.clear();
    m_index.clear();
    m_bytes = 0;
}

int SpriteCache::BucketSize(float pixels) {
    if (!(pixels > 32)) return 32; // also catches NaN
    if (pixels >= 4096) return 4096;
    const int need = static_cast<int>(std::ceil(pixels));
    int pow2 = 32;
    while (pow2 < need) pow2 *= 2;
    const int step = std::max(32, pow2 / 8);
    return std::min(4096, (need + step - 1) / step * step);
}

SpriteCache::Source& SpriteCache::Find(std::string_view name) {
    if (auto it = m_sources.find(name); it != m_sources.end()) return it->second;
    Source& src = m_sources[std::string(name)];
    src.path = m_root + "/art/" + std::string(name) + ".svg";

    auto fail = [&](const std::string& why) {
        Log::Error("SpriteCache: sprite '" + std::string(name) + "' (" + src.path + ") " + why +
                   "; drawing a placeholder");
        src.broken = true;
        src.svg.clear();
    };
    if (!ReadFile(src.path, src.svg)) {
        fail("is missing");
        return src;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(src.svg.data(), src.svg.size());
    const pugi::xml_node svg = doc.child("svg");
    if (!parsed || !svg) {
        fail(parsed ? "has no <svg> root" : std::string("is not valid XML: ") + parsed.description());
        return src;
    }
    const auto box = ViewBoxSize(svg.attribute("viewBox").as_string(nullptr));
    const auto w = Length(svg.attribute("width").as_string(nullptr));
    const auto h = Length(svg.attribute("height").as_string(nullptr));
    if (w && h) src.natural = {*w, *h};
    else if (box && w) src.natural = {*w, *w * box->y / box->x};
    else if (box && h) src.natural = {*h * box->x / box->y, *h};
    else if (box) src.natural = *box;
    else fail("has neither a size nor a viewBox");
    return src;
}

Vec2 SpriteCache::NaturalSize(std::string_view name) { return Find(name).natural; }

bool SpriteCache::Loadable(std::string_view name) { return !Find(name).broken; }

TexturePtr SpriteCache::Get(std::string_view name, float pixelW, float pixelH) {
    Source& src = Find(name);
    if (src.broken) return Placeholder();

    // Cover the drawn size on both axes, so a stretched sprite never magnifies.
    const Vec2 n = src.natural;
    const float scale = std::max(std::isfinite(pixelW) ? pixelW / n.x : 0.f, std::isfinite(pixelH) ? pixelH / n.y : 0.f);
    const int longSide = BucketSize(scale * std::max(n.x, n.y));

    std::string key = std::string(name) + '#' + std::to_string(longSide);
    if (auto it = m_index.find(key); it != m_index.end()) {
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        return it->second->texture;
    }
    // Without the image library nothing is drawn, as its one error line says.
    if (!ImageLibrary::Get()) return nullptr;
    SDL_Surface* surface = Rasterise(src, longSide);
    if (!surface) return Placeholder();
    // Room first: the old rasters go before the new one is uploaded, so the
    // cache never holds its budget and a new raster (and its surface) at once.
    MakeRoom(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4);
    TexturePtr texture = m_device.CreateTexture(surface);
    SDL_FreeSurface(surface);
    if (!texture) return Placeholder();
    m_lru.push_front({key, texture});
    m_index[std::move(key)] = m_lru.begin();
    m_bytes += texture->Bytes();
    MakeRoom(0);
    return texture;
}

SDL_Surface* SpriteCache::Rasterise(Source& src, int longSide) {
    // One side given: SDL_image keeps the aspect and sizes the other.
    const bool wide = src.natural.x >= src.natural.y;
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(src.svg.data(), static_cast<int>(src.svg.size()));
    SDL_Surface* surface = rw ? image->LoadSizedSVG_RW(rw, wide ? longSide : 0, wide ? 0 : longSide) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        Log::Error("SpriteCache: sprite " + src.path + " could not be rasterised (" + SDL_GetError() +
                   "); drawing a placeholder");
        src.broken = true;
        return nullptr;
    }
    return surface;
}

void SpriteCache::MakeRoom(std::size_t incoming) {
    // The newest raster always stays, even alone over budget: with nothing
    // incoming the front one is kept; before an upload all may go.
    const std::size_t keep = incoming ? 0 : 1;
    while (m_lru.size() > keep && m_bytes + incoming > m_def.budgetBytes) {
        Raster& last = m_lru.back();
        m_bytes -= last.texture->Bytes();
        m_index.erase(last.key);
        m_lru.pop_back();
    }
}

const TexturePtr& SpriteCache::Placeholder() {
    if (m_placeholder) return m_placeholder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
        m_placeholder = m_device.CreateTexture(s);
        SDL_FreeSurface(s);
    }
    return m_placeholder;
}

TexturePtr SpriteCache::Picture(const std::shared_ptr<const PixelImage>& picture) {
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = it->second.source.expired() ? m_pictures.erase(it) : std::next(it);
    if (!picture || picture->Empty()) return Placeholder();
    if (auto found = m_pictures.find(picture.get()); found != m_pictures.end()) return found->second.texture;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture->Bytes().data()),
                                                        picture->Width(), picture->Height(), 32,
                                                        picture->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("SpriteCache: cannot wrap a picture (") + SDL_GetError() + ")");
        return Placeholder();
    }
    TexturePtr texture = m_device.CreateTexture(s);
    SDL_FreeSurface(s);
    if (!texture) return Placeholder();
    m_pictures[picture.get()] = PictureEntry{picture, texture};
    return texture;
}

TexturePtr SpriteCache::LoadImageBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        Log::Error("SpriteCache: no image bytes to decode");
        return nullptr;
    }
    const ImageLibrary* image = ImageLibrary::Get();
    if (!image) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? image->Load_RW(rw, 1) : nullptr;
    if (!surface) {
        Log::Error("SpriteCache: cannot decode a " + std::to_string(bytes.size()) + "-byte image (" +
                   SDL_GetError() + ")");
        return nullptr;
    }
    TexturePtr texture = m_device.CreateTexture(surface);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace eng
