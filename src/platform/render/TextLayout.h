#pragma once
// Lays out (rich) text in a box: lines split at '\n' and, when a box width is
// given, wrapped at spaces and between CJK characters (a word longer than the
// box is split by characters). Runs of one style and one face are measured
// and drawn as whole textures from FontCache. Build once per text change and
// keep the layout; drawing it is cheap.
#include "platform/Math.h"
#include "platform/render/FontCache.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class RenderDevice;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLayoutDef {
    /// base font size, pixels
    float fontSize = 32;
    /// pixels per unit of a <size=N> tag (the caller's layout-to-pixel scale)
    float tagScale = 1;
    /// box, pixels; a width of 0 neither wraps nor limits, a height of 0 fits the text
    float boxWidth = 0;
    float boxHeight = 0;
    /// wrap lines to boxWidth
    bool wrap = true;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    /// multiplies the distance between baselines
    float lineSpacing = 1;
    /// the whole text in bold
    bool bold = false;
    /// read <size>, <color> and <b>; off shows tags as typed
    bool richText = true;
    /// the text's scale against its resting size (x, y); lines break where
    /// they would at rest, so a text that pops or pulses keeps its lines
    Vec2 restScale{1, 1};
};

struct TextDrawDef {
    /// top-left corner of the layout's box, pixels
    Vec2 origin{};
    /// colour of runs without a <color> tag
    Color color = Color::White();
    /// multiplies every run's alpha (fades)
    float alpha = 1;
    /// draw a copy under the text, offset by shadowOffset pixels
    bool shadow = false;
    Vec2 shadowOffset{2, 2};
    Color shadowColor{0, 0, 0, 0.5f};
};

class TextLayout {
public:
    struct Run {
        std::string text{};
        FontFace face = FontFace::Regular;
        int pixelSize = 0;
        bool bold = false;
        /// from a <color> tag; nothing takes the draw colour
        std::optional<Color> color{};
        /// top-left and size inside the box, pixels
        float x = 0, y = 0, w = 0, h = 0;
        int line = 0;
    };

    static TextLayout Build(FontCache& fonts, std::string_view text, const TextLayoutDef& def);

    /// Width of the widest line and height of all lines, pixels.
    Vec2 Size() const { return m_size; }
    /// The box the runs are placed in: the def's box, with 0 sides taken from Size().
    Vec2 Box() const { return m_box; }
    int LineCount() const { return m_lines; }
    const std::vector<Run>& Runs() const { return m_runs; }

    void Draw(RenderDevice& device, FontCache& fonts, const TextDrawDef& def) const;

private:
    std::vector<Run> m_runs;
    Vec2 m_size;
    Vec2 m_box;
    int m_lines = 0;
};

} // namespace eng
