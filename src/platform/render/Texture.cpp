#include "platform/render/Texture.h"

#include <SDL.h>

namespace eng {

Texture::Texture(SDL_Texture* raw, int width, int height, std::weak_ptr<void> rendererAlive)
    : m_raw(raw), m_width(width), m_height(height), m_rendererAlive(std::move(rendererAlive)) {}

Texture::~Texture() {
    if (m_raw && !m_rendererAlive.expired()) SDL_DestroyTexture(m_raw);
}

} // namespace eng
