#pragma once
// A GPU (or software renderer) texture owned by one RenderDevice. Shared
// ownership lets caches evict entries that a caller still holds for this
// frame; a texture that outlives its device is simply let go, since the
// device's renderer already freed it.
#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Texture;

namespace eng {

class Texture {
public:
    /// Takes ownership of `raw`; `rendererAlive` expires when the renderer goes.
    Texture(SDL_Texture* raw, int width, int height, std::weak_ptr<void> rendererAlive);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Raw() const { return m_raw; }
    /// Names this texture for caches; never given to another texture, unlike its address.
    uint64_t Id() const { return m_id; }
    /// size in texels
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// memory estimate, 4 bytes a texel
    std::size_t Bytes() const { return static_cast<std::size_t>(m_width) * m_height * 4; }

private:
    SDL_Texture* m_raw;
    uint64_t m_id;
    int m_width;
    int m_height;
    std::weak_ptr<void> m_rendererAlive;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace eng
