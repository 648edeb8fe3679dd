/*
 * Opens fonts on demand and turns text runs into textures, keeping both for reuse. A request for
 * metrics, width or a texture first looks for an open font by face, size and boldness; a miss
 * loads the file's bytes and opens the font from them, and a face that fails is redirected to the
 * regular one. Rendered runs sit in a list ordered by last use, with a hash index into it, and the
 * byte total of their textures decides when old runs are dropped.
 */
#include "platform/render/FontCache.h"

#include "platform/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

namespace eng {
namespace {

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, 512); }

const char* FaceName(FontFace face) {
    switch (face) {
    case FontFace::Bold: return "bold";
    case FontFace::Cjk: return "CJK";
    default: return "regular";
    }
}

} // namespace

FontCache::FontCache(RenderDevice& device, FontCacheDef def) : m_device(device), m_def(std::move(def)) {
    if (TTF_Init() != 0) Log::Error(std::string("FontCache: font engine failed to start: ") + TTF_GetError());
    else m_ttfStarted = true;
}

// Fonts are closed before TTF_Quit shuts the library down, and before m_data, whose bytes they
// read, goes with the members. TTF_Quit is paired with a TTF_Init that succeeded, since the
// library counts the two against each other.
FontCache::~FontCache() {
    m_lru.clear();
    m_index.clear();
    for (auto& [key, open] : m_fonts) TTF_CloseFont(open.font);
    m_fonts.clear();
    if (m_ttfStarted) TTF_Quit();
}

FontFace FontCache::PickFace(std::string_view utf8, bool bold) {
    // NextCodePoint moves i forward, so the loop has no step of its own. One CJK character sends
    // the whole run to the CJK font, whatever `bold` says.
    for (std::size_t i = 0; i < utf8.size();)
        if (IsCjk(NextCodePoint(utf8, i))) return FontFace::Cjk;
    return bold ? FontFace::Bold : FontFace::Regular;
}

const std::vector<std::uint8_t>* FontCache::FaceData(FontFace face) {
    if (auto it = m_data.find(face); it != m_data.end()) return &it->second;
    // A failure is remembered, so a missing file is not opened and logged again on each draw.
    if (m_failed[face]) return nullptr;
    const std::string& path =
        face == FontFace::Bold ? m_def.boldPath : face == FontFace::Cjk ? m_def.cjkPath : m_def.regularPath;
    std::vector<std::uint8_t> bytes;
    // Opening at the end lets tellg give the file size; its -1 on failure is raised to 0 and ends
    // in the empty case below.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (f) {
        bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, f.tellg())));
        f.seekg(0);
        if (!f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    }
    if (bytes.empty()) {
        Log::Error(std::string("FontCache: ") + FaceName(face) + " font " + path + " cannot be read" +
                   (face == FontFace::Regular ? "; text will not be drawn" : "; using the regular font"));
        m_failed[face] = true;
        return nullptr;
    }
    return &(m_data[face] = std::move(bytes));
}

TTF_Font* FontCache::Font(FontFace face, int pixelSize, bool bold) {
    if (!m_ttfStarted) return nullptr;
    pixelSize = ClampSize(pixelSize);
    // The Bold face counts as bold whatever the flag says, so both spellings share one entry and a
    // fallback to Regular is still emboldened.
    if (face == FontFace::Bold) bold = true;
    const auto key = std::make_tuple(face, pixelSize, bold);
    if (auto it = m_fonts.find(key); it != m_fonts.end()) {
        it->second.lastUse = ++m_useClock;
        return it->second.font;
    }
    const std::vector<std::uint8_t>* data = FaceData(face);
    if (!data) {
        // Bold falls back to the regular file drawn emboldened; CJK to regular.
        return face == FontFace::Regular ? nullptr : Font(FontFace::Regular, pixelSize, bold);
    }
    // The 1 given to TTF_OpenFontRW hands rw over to the library, which also closes it when
    // opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    // At 72 dpi a point is a pixel, so the size is the em height in pixels.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::Error(std::string("FontCache: cannot open the ") + FaceName(face) + " font: " + TTF_GetError());
        m_failed[face] = true;
        m_data.erase(face);
        return face == FontFace::Regular ? nullptr : Font(FontFace::Regular, pixelSize, bold);
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (bold && face != FontFace::Bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);

    // Room is made before the new font goes in, so it cannot be its own victim: with 12 allowed
    // and 12 open, the one with the smallest lastUse is closed.
    if (m_fonts.size() >= m_def.maxFonts) {
        auto oldest = std::min_element(m_fonts.begin(), m_fonts.end(),
                                       [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        m_fonts.erase(oldest);
    }
    m_fonts[key] = {font, ++m_useClock};
    return font;
}

FontMetrics FontCache::Metrics(FontFace face, int pixelSize, bool bold) {
    TTF_Font* font = Font(face, pixelSize, bold);
    if (!font) return {};
    // SDL_ttf gives the descent as a negative number: 15 and -4 become descent 4 and height 19.
    const int ascent = TTF_FontAscent(font), descent = -TTF_FontDescent(font);
    return {ascent, descent, ascent + descent, std::max(TTF_FontLineSkip(font), ascent + descent)};
}

int FontCache::MeasureWidth(FontFace face, int pixelSize, bool bold, std::string_view utf8) {
    TTF_Font* font = utf8.empty() ? nullptr : Font(face, pixelSize, bold);
    if (!font) return 0;
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

TexturePtr FontCache::Render(FontFace face, int pixelSize, bool bold, std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    pixelSize = ClampSize(pixelSize);
    std::string key = std::to_string(static_cast<int>(face)) + '|' + std::to_string(pixelSize) + '|' +
                      (bold ? 'b' : 'r') + '|' + std::string(utf8);
    if (auto it = m_index.find(key); it != m_index.end()) {
        // Splicing relinks the node without moving it, so the iterator held in m_index stays
        // valid.
        m_lru.splice(m_lru.begin(), m_lru, it->second);
        return it->second->texture;
    }
    TTF_Font* font = Font(face, pixelSize, bold);
    if (!font) return nullptr;
    const std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
        Log::Warning(std::string("FontCache: text run not rendered: ") + TTF_GetError());
        return nullptr;
    }
    TexturePtr texture = m_device.CreateTexture(surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    m_lru.push_front({key, texture});
    m_index[std::move(key)] = m_lru.begin();
    m_bytes += texture->Bytes();
    // The run just added stays even when it alone exceeds the budget. A dropped texture lives on
    // while a caller still holds its TexturePtr.
    while (m_bytes > m_def.budgetBytes && m_lru.size() > 1) {
        m_bytes -= m_lru.back().texture->Bytes();
        m_index.erase(m_lru.back().key);
        m_lru.pop_back();
    }
    return texture;
}

} // namespace eng
