/*
 * Measures scaled text twice: breaks are chosen from widths at the resting size, while runs are
 * placed and drawn at the current size. Build feeds the tokens to a LineBuilder, walks the
 * finished lines from top to bottom, and shifts the runs for alignment only once the widest line
 * and the total height are known. Draw reads the stored runs and asks the FontCache for each
 * texture, so it repeats none of the layout work.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/RichText.h"
#include "platform/render/Utf8.h"

#include <cmath>

// Layout in three steps: the spans become tokens (words, space runs, single
// CJK characters, line breaks), tokens fill lines greedily, and each line's
// neighbouring tokens of one look merge into the runs that get drawn. Lines
// share a baseline, so a <size> run sits on the same line as its neighbours.

namespace eng {
namespace {

enum class Kind { Word, Space, Cjk, Newline };

struct Token {
    std::string text;
    Kind kind = Kind::Word;
    FontFace face = FontFace::Regular;
    int size = 0;
    bool bold = false;
    std::optional<Color> color;
    float width = 0;
    /// size and width at rest, which decide the line breaks
    int breakSize = 0;
    float breakWidth = 0;

    // The kind isn't compared, so words and the spaces between them join into one run; CJK tokens
    // stay apart from these because their face differs.
    bool SameLook(const Token& o) const { return face == o.face && size == o.size && bold == o.bold && color == o.color; }
};

/// A scale too small to divide by counts as rest: nothing readable is drawn then.
float RestFactor(float scale) { return std::isfinite(scale) && std::abs(scale) > 1e-3f ? std::abs(scale) : 1.f; }

// Expects the width to be measured already, as it is reused when both sizes agree.
float BreakWidth(FontCache& fonts, const Token& t) {
    return t.breakSize == t.size ? t.width : static_cast<float>(fonts.MeasureWidth(t.face, t.breakSize, t.bold, t.text));
}

std::vector<Token> Tokenise(const std::vector<TextSpan>& spans, const TextLayoutDef& def) {
    std::vector<Token> out;
    for (const TextSpan& span : spans) {
        // Only a tag's size goes through tagScale, as fontSize is in pixels already: with a
        // tagScale of 1.5, a size tag of 20 gives 30.
        const float wanted = span.style.size ? *span.style.size * def.tagScale : def.fontSize;
        Token base;
        base.size = std::clamp(static_cast<int>(std::lround(std::isfinite(wanted) ? wanted : 1.f)), 1, 512);
        // At a fontSize of 48 and a vertical scale of 2, the text is drawn at 48 but broken as if
        // at 24.
        const float atRest = wanted / RestFactor(def.restScale.y);
        base.breakSize = std::clamp(static_cast<int>(std::lround(std::isfinite(atRest) ? atRest : 1.f)), 1, 512);
        base.bold = def.bold || span.style.bold;
        base.color = span.style.color;
        bool open = false; // the last token belongs to this span and may grow
        const std::string_view s = span.text;
        for (std::size_t i = 0; i < s.size();) {
            const std::size_t at = i;
            const char32_t cp = NextCodePoint(s, i);
            // Dropped without closing the open token, so "\r\n" acts as a single newline.
            if (cp == '\r') continue;
            Kind kind = cp == '\n' ? Kind::Newline : (cp == ' ' || cp == '\t') ? Kind::Space : IsCjk(cp) ? Kind::Cjk : Kind::Word;
            const std::string_view piece = cp == '\t' ? std::string_view(" ") : s.substr(at, i - at);
            const bool grows = kind == Kind::Word || kind == Kind::Space;
            if (open && grows && out.back().kind == kind) {
                out.back().text += piece;
                continue;
            }
            Token t = base;
            t.kind = kind;
            t.face = kind == Kind::Cjk ? FontFace::Cjk : base.bold ? FontFace::Bold : FontFace::Regular;
            if (kind != Kind::Newline) t.text = piece;
            out.push_back(std::move(t));
            open = grows;
        }
    }
    return out;
}

// The list starts with one empty line and Finish adds another, so lines.back() is valid
// throughout. The width sums resting widths, the same measure as the limit.
struct LineBuilder {
    FontCache& fonts;
    float limit; // 0 = no wrapping
    std::vector<std::vector<Token>> lines{1};
    float width = 0;
    bool content = false;
    bool wrapped = false; // the current line began at a wrap

    // Trailing spaces go, so they don't count when the line is aligned. byWrap decides what
    // happens to spaces at the start of the next line: after a wrap they are dropped, after a
    // typed newline they stay as an indent.
    void Finish(bool byWrap) {
        auto& line = lines.back();
        while (!line.empty() && line.back().kind == Kind::Space) line.pop_back();
        lines.emplace_back();
        width = 0;
        content = false;
        wrapped = byWrap;
    }
    void Append(const Token& t) {
        lines.back().push_back(t);
        width += t.breakWidth;
        if (t.kind != Kind::Space) content = true;
    }
    // A unit is a stretch of tokens with no break opportunity inside.
    void AddUnit(const std::vector<Token>& unit) {
        const Kind kind = unit.front().kind;
        if (kind == Kind::Newline) {
            Finish(false);
            return;
        }
        if (kind == Kind::Space) {
            if (!content && wrapped) return; // spaces at a wrap are swallowed
            for (const Token& t : unit) Append(t);
            return;
        }
        float w = 0;
        for (const Token& t : unit) w += t.breakWidth;
        // With a limit of 100 and a width of 70, a unit 30 wide still fits and one 31 wide wraps.
        // A line without content doesn't wrap, as that would only leave a blank line above.
        if (limit > 0 && content && width + w > limit) Finish(true);
        if (limit > 0 && w > limit) {
            for (const Token& t : unit) SplitByCharacters(t);
            return;
        }
        for (const Token& t : unit) Append(t);
    }
    void SplitByCharacters(const Token& t) {
        for (std::size_t i = 0; i < t.text.size();) {
            const std::size_t at = i;
            NextCodePoint(t.text, i);
            Token piece = t;
            piece.text = t.text.substr(at, i - at);
            piece.width = static_cast<float>(fonts.MeasureWidth(piece.face, piece.size, piece.bold, piece.text));
            piece.breakWidth = BreakWidth(fonts, piece);
            // The content test lets a line take one character however narrow the limit is, so the
            // split can't keep opening empty lines.
            if (content && width + piece.breakWidth > limit) Finish(true);
            Append(piece);
        }
    }
};

} // namespace

TextLayout TextLayout::Build(FontCache& fonts, std::string_view text, const TextLayoutDef& def) {
    TextLayout layout;
    // Empty text gets no lines at all, while a lone newline gives two blank ones.
    if (text.empty()) {
        layout.m_box = {std::max(0.f, def.boxWidth), std::max(0.f, def.boxHeight)};
        return layout;
    }
    std::vector<Token> tokens = Tokenise(def.richText ? RichText::Parse(text) : RichText::Plain(text), def);
    for (Token& t : tokens) {
        if (t.kind == Kind::Newline) continue;
        t.width = static_cast<float>(fonts.MeasureWidth(t.face, t.size, t.bold, t.text));
        t.breakWidth = BreakWidth(fonts, t);
    }

    LineBuilder lines{fonts, def.wrap && def.boxWidth > 0 ? def.boxWidth / RestFactor(def.restScale.x) : 0.f};
    // Words that are neighbours here come from different spans, as when the style changes inside a
    // word; joining them into one unit keeps a wrap from falling at that point.
    for (std::size_t i = 0; i < tokens.size();) {
        std::size_t end = i + 1;
        if (tokens[i].kind == Kind::Word || tokens[i].kind == Kind::Space)
            while (end < tokens.size() && tokens[end].kind == tokens[i].kind) ++end;
        lines.AddUnit({tokens.begin() + i, tokens.begin() + end});
        i = end;
    }
    lines.Finish(false);
    // Finish opens a further line each time, so the last one is surplus; a newline at the end of
    // the text still leaves its blank line.
    lines.lines.pop_back();

    const int baseSize = std::clamp(static_cast<int>(std::lround(def.fontSize)), 1, 512);
    const FontMetrics baseMetrics = fonts.Metrics(def.bold ? FontFace::Bold : FontFace::Regular, baseSize, def.bold);
    const float spacing = std::isfinite(def.lineSpacing) ? def.lineSpacing : 1.f;

    struct LineInfo {
        std::size_t firstRun;
        float width;
    };
    std::vector<LineInfo> info;
    float top = 0, height = 0, widest = 0;
    for (std::size_t li = 0; li < lines.lines.size(); ++li) {
        const auto& line = lines.lines[li];
        const std::size_t first = layout.m_runs.size();
        float x = 0;
        for (std::size_t k = 0; k < line.size();) {
            Run run;
            run.face = line[k].face;
            run.pixelSize = line[k].size;
            run.bold = line[k].bold;
            run.color = line[k].color;
            std::size_t end = k;
            while (end < line.size() && line[end].SameLook(line[k])) run.text += line[end++].text;
            run.x = x;
            // The merged text is measured as a whole at its drawn size, since kerning can make it
            // differ from the sum of its tokens.
            run.w = static_cast<float>(fonts.MeasureWidth(run.face, run.pixelSize, run.bold, run.text));
            run.line = static_cast<int>(li);
            x += run.w;
            layout.m_runs.push_back(std::move(run));
            k = end;
        }
        int ascent = 0, descent = 0, skip = 0;
        for (std::size_t r = first; r < layout.m_runs.size(); ++r) {
            const FontMetrics m = fonts.Metrics(layout.m_runs[r].face, layout.m_runs[r].pixelSize, layout.m_runs[r].bold);
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.descent);
            skip = std::max(skip, m.lineSkip);
        }
        // A blank line has no runs, so the base font gives it its height.
        if (first == layout.m_runs.size()) {
            ascent = baseMetrics.ascent;
            descent = baseMetrics.descent;
            skip = baseMetrics.lineSkip;
        }
        for (std::size_t r = first; r < layout.m_runs.size(); ++r) {
            Run& run = layout.m_runs[r];
            const FontMetrics m = fonts.Metrics(run.face, run.pixelSize, run.bold);
            // Lines up the baselines: next to an ascent of 30, a run with an ascent of 20 starts
            // 10 lower.
            run.y = top + static_cast<float>(ascent - m.ascent);
            run.h = static_cast<float>(m.height);
        }
        // The last line counts by its ascent and descent, not by its skip. With ascent 30, descent
        // 10, skip 40 and spacing 1.5, two lines start at 0 and 60 and the height is 100.
        height = top + static_cast<float>(ascent + descent);
        top += static_cast<float>(skip) * spacing;
        widest = std::max(widest, x);
        info.push_back({first, x});
    }

    layout.m_lines = static_cast<int>(lines.lines.size());
    layout.m_size = {widest, height};
    layout.m_box = {def.boxWidth > 0 ? def.boxWidth : widest, def.boxHeight > 0 ? def.boxHeight : height};
    const float vFactor = def.vAlign == VAlign::Middle ? 0.5f : def.vAlign == VAlign::Bottom ? 1.f : 0.f;
    const float hFactor = def.hAlign == HAlign::Center ? 0.5f : def.hAlign == HAlign::Right ? 1.f : 0.f;
    const float dy = (layout.m_box.y - height) * vFactor;
    for (Run& run : layout.m_runs) {
        // A line wider than the box gets a negative shift: 140 centred in a box of 100 starts at
        // -20 and overhangs both sides alike.
        run.x += (layout.m_box.x - info[run.line].width) * hFactor;
        run.y += dy;
    }
    return layout;
}

void TextLayout::Draw(RenderDevice& device, FontCache& fonts, const TextDrawDef& def) const {
    // The shadows of all runs are drawn before any text, so one run's shadow can't cover its
    // neighbour's glyphs.
    for (int pass = def.shadow ? 0 : 1; pass < 2; ++pass) {
        const bool shadow = pass == 0;
        for (const Run& run : m_runs) {
            if (run.text.find_first_not_of(' ') == std::string::npos) continue;
            const TexturePtr texture = fonts.Render(run.face, run.pixelSize, run.bold, run.text);
            if (!texture) continue;
            Color tint = run.color.value_or(def.color);
            tint.a *= def.alpha;
            Vec2 at = def.origin + Vec2{run.x, run.y};
            if (shadow) {
                // The tint's alpha already holds the fade, so the shadow fades with the text: a
                // shadow alpha of 0.5 under text at 0.5 gives 0.25.
                tint = def.shadowColor.WithAlpha(def.shadowColor.a * tint.a);
                at = at + def.shadowOffset;
            }
            // Whole pixels keep glyph edges as the rasteriser made them.
            device.DrawImage({.texture = texture.get(),
                              .dest = {std::round(at.x), std::round(at.y), 0, 0},
                              .tint = tint});
        }
    }
}

} // namespace eng
