#pragma once
// The rich-text tags the game's texts use: <size=N>, <color=#RRGGBB[AA]> or
// <color=name>, and <b>, each closed by its </tag>, nested freely. Anything
// else that looks like a tag (unknown names, bad values, a closing tag with
// nothing open) stays in the text as typed.
#include "platform/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct TextStyle {
    /// <size=N>: size in the text's own units, nothing for the base size
    std::optional<float> size{};
    /// <color=...>: replaces the base colour, nothing for the base colour
    std::optional<Color> color{};
    /// inside <b>
    bool bold = false;
    bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
    std::string text{};
    TextStyle style{};
    bool operator==(const TextSpan&) const = default;
};

class RichText {
public:
    /// Splits `text` into runs of one style; neighbouring runs differ in style.
    static std::vector<TextSpan> Parse(std::string_view text);
    /// The whole text as one plain span (rich text switched off).
    static std::vector<TextSpan> Plain(std::string_view text);
    /// "#RGB"-style hex ("#RRGGBB", "#RRGGBBAA") or a named colour ("red").
    static std::optional<Color> ParseColor(std::string_view value);
};

} // namespace eng
