/*
 * Wraps an SDL texture or surface, gives each object a fresh id, and keeps running totals of live
 * and peak bytes: construction adds an object's estimate and destruction takes the same amount
 * off.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> s_nextId{1};
std::atomic<std::size_t> s_liveBytes{0};
std::atomic<std::size_t> s_peakBytes{0};
} // namespace

Texture::Texture(SDL_Texture* raw, int width, int height, std::weak_ptr<void> rendererAlive)
    : m_raw(raw), m_id(s_nextId++), m_width(width), m_height(height), m_rendererAlive(std::move(rendererAlive)) {
    CountIn();
}

void Texture::CountIn() const {
    const std::size_t live = s_liveBytes += Bytes();
    // A failed exchange reloads the peak, so the loop ends once this total is stored or another
    // thread has recorded one at least as high.
    for (std::size_t peak = s_peakBytes; live > peak && !s_peakBytes.compare_exchange_weak(peak, live);) {}
}

Texture::Texture(SDL_Surface* pixels)
    : m_pixels(pixels), m_id(s_nextId++), m_width(pixels ? pixels->w : 0), m_height(pixels ? pixels->h : 0) {
    CountIn();
}

Texture::~Texture() {
    s_liveBytes -= Bytes();
    // Once the renderer has gone it has freed its textures too, and destroying this one would free
    // it twice.
    if (m_raw && !m_rendererAlive.expired()) SDL_DestroyTexture(m_raw);
    if (m_pixels) SDL_FreeSurface(m_pixels);
}

std::size_t Texture::LiveBytes() { return s_liveBytes; }
std::size_t Texture::PeakLiveBytes() { return s_peakBytes; }
void Texture::ResetPeakLiveBytes() { s_peakBytes = s_liveBytes.load(); }

} // namespace eng
