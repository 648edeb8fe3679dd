#pragma once
// A GPU (or software renderer) texture owned by one RenderDevice, or the
// headless device's own pixels. Shared ownership lets caches evict entries
// that a caller still holds for this frame; a renderer's texture that
// outlives its device is simply let go, since the renderer already freed it.
#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Texture {
public:
    /// Takes ownership of `raw`; `rendererAlive` expires when the renderer goes.
    Texture(SDL_Texture* raw, int width, int height, std::weak_ptr<void> rendererAlive);
    /// Takes ownership of `pixels` (the headless device's textures).
    explicit Texture(SDL_Surface* pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* Raw() const { return m_raw; }
    /// The pixels of a headless device's texture; null for a renderer's.
    SDL_Surface* Pixels() const { return m_pixels; }
    /// Names this texture for caches; never given to another texture, unlike its address.
    uint64_t Id() const { return m_id; }
    /// size in texels
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// memory estimate, 4 bytes a texel
    std::size_t Bytes() const { return static_cast<std::size_t>(m_width) * m_height * 4; }

    /// Bytes() of every texture alive now, whoever holds it.
    static std::size_t LiveBytes();
    /// The most LiveBytes() has been since the last ResetPeakLiveBytes().
    static std::size_t PeakLiveBytes();
    static void ResetPeakLiveBytes();

private:
    void CountIn() const;

    SDL_Texture* m_raw = nullptr;
    SDL_Surface* m_pixels = nullptr;
    uint64_t m_id;
    int m_width;
    int m_height;
    std::weak_ptr<void> m_rendererAlive;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace eng
