#pragma once
// SVG sprites from the assets folder (art/NAME.svg), rasterised at the size
// they are drawn at, rounded up to a size step so a zoom tween reuses a few
// rasters instead of making one a frame. Least recently used rasters are
// dropped past a memory budget; callers may hold a texture across eviction.
#include "platform/Math.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;

namespace eng {

class PixelImage;
class RenderDevice;

struct SpriteCacheDef {
    /// texture memory kept for rasters, bytes; a screen of the game draws
    /// under 10 MiB of them (the home screen, over the map, the most), so
    /// this keeps the screen in view and part of the next one warm (headless
    /// drawing holds up to 6 MiB more of them stretched to their drawn size)
    std::size_t budgetBytes = 12u << 20;
    /// folder holding art/; empty takes AssetsFolder::Default()
    std::string assetsRoot{};
};

class SpriteCache {
public:
    explicit SpriteCache(RenderDevice& device, SpriteCacheDef def = {});
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Changes the assets folder and forgets everything loaded from the old one.
    void SetAssetsRoot(std::string root);
    const std::string& AssetsRoot() const { return m_root; }

    /// Sprite `name` (art/NAME.svg under the assets root) rasterised to cover
    /// pixelW x pixelH. A missing or broken file gives the magenta placeholder,
    /// with one error naming the file; without the image library (logged once
    /// by its loader) the result is null and the sprite is not drawn.
    TexturePtr Get(std::string_view name, float pixelW, float pixelH);
    /// The SVG's own size (width/height, else its viewBox); 100 x 100 when unreadable.
    Vec2 NaturalSize(std::string_view name);
    /// False when the sprite's file is missing or broken.
    bool Loadable(std::string_view name);

    /// Decodes PNG/JPEG bytes (a downloaded picture); null with an error on bad bytes.
    TexturePtr LoadImageBytes(std::span<const std::uint8_t> bytes);
    const TexturePtr& Placeholder();
    /// The texture of a decoded picture, made once per picture while it lives.
    TexturePtr Picture(const std::shared_ptr<const PixelImage>& picture);

    /// The raster's long side for a sprite drawn `pixels` long: a multiple of a
    /// step that grows with the size (at most 1/8 of it), capped at 4096.
    static int BucketSize(float pixels);

    std::size_t BytesUsed() const { return m_bytes; }
    std::size_t RasterCount() const { return m_lru.size(); }
    void Clear();

private:
    struct Source {
        std::string path;
        std::string svg; // file text, kept for re-rasterising at other sizes
        Vec2 natural{100, 100};
        bool broken = false;
    };
    struct Raster {
        std::string key;
        TexturePtr texture;
    };

    Source& Find(std::string_view name);
    /// The sprite rasterised to `longSide`, for the caller to free; null (logged) on failure.
    SDL_Surface* Rasterise(Source& source, int longSide);
    /// Drops least recently used rasters until `incoming` more bytes fit the budget.
    void MakeRoom(std::size_t incoming);

    RenderDevice& m_device;
    SpriteCacheDef m_def;
    std::string m_root;
    std::map<std::string, Source, std::less<>> m_sources;
    std::list<Raster> m_lru; // most recent first
    std::unordered_map<std::string, std::list<Raster>::iterator> m_index;
    std::size_t m_bytes = 0;
    TexturePtr m_placeholder;
    struct PictureEntry {
        std::weak_ptr<const PixelImage> source;
        TexturePtr texture;
    };
    std::map<const PixelImage*, PictureEntry> m_pictures;
};

} // namespace eng
