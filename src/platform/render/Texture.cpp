#include "platform/render/Texture.h"

#include <SDL.h>

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> s_nextId{1};
} // namespace

Texture::Texture(SDL_Texture* raw, int width, int height, std::weak_ptr<void> rendererAlive)
    : m_raw(raw), m_id(s_nextId++), m_width(width), m_height(height), m_rendererAlive(std::move(rendererAlive)) {}

Texture::Texture(SDL_Surface* pixels)
    : m_pixels(pixels), m_id(s_nextId++), m_width(pixels ? pixels->w : 0), m_height(pixels ? pixels->h : 0) {}

Texture::~Texture() {
    if (m_raw && !m_rendererAlive.expired()) SDL_DestroyTexture(m_raw);
    if (m_pixels) SDL_FreeSurface(m_pixels);
}

} // namespace eng
