/*
 * Turns a string with size, color and b tags into a flat list of styled text spans. Parse scans
 * from one '<' to the next, appends the text between, and offers each tag's inside to ParseOpen,
 * then ParseClose. A recognised tag changes the list of open tags, from which StyleOf works out
 * the style for the text that follows. Markup that is not recognised stays in the output as
 * written.
 */
#include "platform/render/RichText.h"

#include <array>
#include <charconv>

namespace eng {
namespace {

enum class TagKind { Size, Color, Bold };

// `size` holds a value only for a Size tag and `color` only for a Color tag; otherwise they keep
// their defaults.
struct OpenTag {
    TagKind kind;
    float size = 0;
    Color color = Color::White();
};

struct NamedColor {
    std::string_view name;
    const char* hex;
};

// The names a typical engine's rich text knows.
constexpr std::array<NamedColor, 23> kNamed{{
    {"aqua", "00FFFF"},     {"black", "000000"}, {"blue", "0000FF"},  {"brown", "A52A2A"},
    {"cyan", "00FFFF"},     {"darkblue", "0000A0"}, {"fuchsia", "FF00FF"}, {"green", "008000"},
    {"grey", "808080"},     {"gray", "808080"},  {"lightblue", "ADD8E6"}, {"lime", "00FF00"},
    {"magenta", "FF00FF"},  {"maroon", "800000"}, {"navy", "000080"},  {"olive", "808000"},
    {"orange", "FFA500"},   {"purple", "800080"}, {"red", "FF0000"},   {"silver", "C0C0C0"},
    {"teal", "008080"},     {"white", "FFFFFF"}, {"yellow", "FFFF00"},
}};

std::string_view Trim(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from matching itself as both ends. Mismatched quotes
    // stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// A tag's inside (between < and >) as an opening tag, if it is one we know.
std::optional<OpenTag> ParseOpen(std::string_view body) {
    if (body == "b") return OpenTag{.kind = TagKind::Bold};
    const auto eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view name = Trim(body.substr(0, eq));
    // Spaces around the value are allowed, as in the endless game-over text "<size= 420>".
    const std::string_view value = Unquote(Trim(body.substr(eq + 1)));
    if (name == "size") {
        float size = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // The number must use up the whole value, so "42px" is refused. `!(size > 0)` also catches
        // NaN, and isfinite catches "inf", which from_chars accepts.
        if (ec != std::errc() || end != value.data() + value.size() || !(size > 0) || !std::isfinite(size))
            return std::nullopt;
        return OpenTag{.kind = TagKind::Size, .size = size};
    }
    if (name == "color") {
        const auto color = RichText::ParseColor(value);
        if (!color) return std::nullopt;
        return OpenTag{.kind = TagKind::Color, .color = *color};
    }
    return std::nullopt;
}

std::optional<TagKind> ParseClose(std::string_view body) {
    if (body == "/b") return TagKind::Bold;
    if (body == "/size") return TagKind::Size;
    if (body == "/color") return TagKind::Color;
    return std::nullopt;
}

// Replays the open tags from oldest to newest, so the innermost size or color wins.
TextStyle StyleOf(const std::vector<OpenTag>& open) {
    TextStyle style;
    for (const OpenTag& t : open) {
        if (t.kind == TagKind::Bold) style.bold = true;
        else if (t.kind == TagKind::Size) style.size = t.size;
        else style.color = t.color;
    }
    return style;
}

} // namespace

std::optional<Color> RichText::ParseColor(std::string_view value) {
    if (value.empty()) return std::nullopt;
    // The '#' is passed on to FromHex, while the table's values go without one.
    if (value.front() == '#') return Color::FromHex(value);
    // Names match by exact case: "Red" gives nullopt, and Parse then shows the tag as text.
    for (const NamedColor& n : kNamed)
        if (n.name == value) return Color::FromHex(n.hex);
    return std::nullopt;
}

std::vector<TextSpan> RichText::Plain(std::string_view text) {
    if (text.empty()) return {};
    return {TextSpan{std::string(text), {}}};
}

std::vector<TextSpan> RichText::Parse(std::string_view text) {
    std::vector<TextSpan> spans;
    std::vector<OpenTag> open;
    TextStyle style;
    // Joins a piece to the last span when the styles match, so "a<b></b>b" gives the single span
    // "ab".
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (!spans.empty() && spans.back().style == style) spans.back().text += piece;
        else spans.push_back({std::string(piece), style});
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            emit(text.substr(i));
            break;
        }
        emit(text.substr(i, lt - i));
        // The tag ends at the first '>', unless another '<' comes first: then
        // this '<' is just a character.
        const std::size_t gt = text.find_first_of("<>", lt + 1);
        if (gt == std::string_view::npos || text[gt] == '<') {
            emit(text.substr(lt, 1));
            i = lt + 1;
            continue;
        }
        const std::string_view body = text.substr(lt + 1, gt - lt - 1);
        bool used = false;
        if (auto tag = ParseOpen(body)) {
            open.push_back(*tag);
            used = true;
        } else if (auto kind = ParseClose(body)) {
            // Closes the innermost open tag of its kind; one with none open is text.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->kind == *kind) {
                    // A reverse iterator's base() is one element further on, hence the next().
                    // Erasing from the middle allows crossed tags: in "<b><size=20>x</b>y" the y
                    // keeps size 20 but is not bold. The erase invalidates `it`, so the loop must
                    // end here.
                    open.erase(std::next(it).base());
                    used = true;
                    break;
                }
            }
        }
        // Rebuilding from the whole list brings back the outer value: in
        // "<size=20><size=30>x</size>y" the y has size 20.
        if (used) style = StyleOf(open);
        else emit(text.substr(lt, gt - lt + 1));
        i = gt + 1;
    }
    // Tags still open here need no closing; they have styled the text up to its end.
    return spans;
}

} // namespace eng
