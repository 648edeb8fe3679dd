#pragma once
// Fonts by face and pixel size, and text runs rendered once into white
// textures (tinted when drawn). Font files are read into memory once; each
// size opens from that copy.
#include "platform/render/Texture.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class RenderDevice;

enum class FontFace { Regular, Bold, Cjk };

struct FontCacheDef {
    /// Latin, Greek, Cyrillic and symbols
    std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Chinese, Japanese and Korean; bold CJK is emboldened by the rasteriser
    std::string cjkPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    /// open (face, size) fonts kept
    std::size_t maxFonts = 12;
    /// texture memory kept for rendered runs, bytes; a screen's texts take
    /// under 1 MiB, so this keeps the screen in view and the last one (a
    /// zoom's in-between sizes go first, least recently used)
    std::size_t budgetBytes = 2u << 20;
};

/// Vertical metrics of one font at one size, pixels.
struct FontMetrics {
    int ascent = 0;   ///< baseline to top
    int descent = 0;  ///< baseline to bottom, positive
    int height = 0;   ///< ascent + descent
    int lineSkip = 0; ///< recommended distance between baselines
};

class FontCache {
public:
    explicit FontCache(RenderDevice& device, FontCacheDef def = {});
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The face for a run: the CJK font when the run holds any CJK code point.
    static FontFace PickFace(std::string_view utf8, bool bold);

    /// Sizes are clamped to 1..512 pixels. A face whose file cannot be read
    /// falls back to Regular (logged once); with no font at all, sizes are 0.
    FontMetrics Metrics(FontFace face, int pixelSize, bool bold = false);
    /// Advance width of `utf8` set as one run, pixels.
    int MeasureWidth(FontFace face, int pixelSize, bool bold, std::string_view utf8);
    /// `utf8` in white with antialiased edges; null for empty text or no font.
    TexturePtr Render(FontFace face, int pixelSize, bool bold, std::string_view utf8);

    std::size_t RunCount() const { return m_lru.size(); }
    std::size_t BytesUsed() const { return m_bytes; }

private:
    struct Open {
        TTF_Font* font = nullptr;
        unsigned lastUse = 0;
    };
    struct Run {
        std::string key;
        TexturePtr texture;
    };

    TTF_Font* Font(FontFace face, int pixelSize, bool bold);
    const std::vector<std::uint8_t>* FaceData(FontFace face);

    RenderDevice& m_device;
    FontCacheDef m_def;
    bool m_ttfStarted = false;
    std::map<FontFace, std::vector<std::uint8_t>> m_data;
    std::map<FontFace, bool> m_failed;
    std::map<std::tuple<FontFace, int, bool>, Open> m_fonts;
    unsigned m_useClock = 0;
    std::list<Run> m_lru; // most recent first
    std::unordered_map<std::string, std::list<Run>::iterator> m_index;
    std::size_t m_bytes = 0;
};

} // namespace eng
