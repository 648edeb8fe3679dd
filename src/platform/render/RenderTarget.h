#pragma once
// An off-screen picture that RenderDevice can draw into and then draw from.
// Targets come from the device's pool (AcquireTarget) and go back to it.
#include "platform/render/Texture.h"

namespace eng {

class RenderTarget {
public:
    explicit RenderTarget(TexturePtr texture) : m_texture(std::move(texture)) {}
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// size in pixels
    int Width() const { return m_texture->Width(); }
    int Height() const { return m_texture->Height(); }
    /// the picture, for RenderDevice::DrawImage
    const Texture& GetTexture() const { return *m_texture; }

private:
    friend class RenderDevice;
    TexturePtr m_texture;
    bool m_inUse = false;
    unsigned m_releasedAt = 0;
};

} // namespace eng
