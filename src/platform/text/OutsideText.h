#pragma once
// Guards for text that comes from outside the game (downloads, stored files,
// settings, scripts): a nesting cap for the tree parsers, UTF-8 safe cuts and
// a short, printable excerpt for the log.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Deepest element or array/object nesting accepted from outside. Our own
/// documents go four levels deep at most; this leaves a margin and keeps the
/// recursive readers far from the stack's end.
inline constexpr int kMaxTextNesting = 12;

/// Parses JSON, refusing documents nested deeper than kMaxTextNesting.
/// None with `error` filled ("not valid JSON at byte N" or the nesting
/// message); the error never quotes the text, which may hold secrets.
std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, bool ignoreComments, std::string* error = nullptr);

/// The text cut to at most `maxBytes` bytes, never inside a UTF-8 sequence.
std::string CutUtf8(std::string_view text, size_t maxBytes);

/// Invalid UTF-8 bytes written as "\xHH" (valid text is kept as it is).
std::string EscapeInvalidUtf8(std::string_view text);
/// True when the text is valid UTF-8.
bool IsValidUtf8(std::string_view text);
/// Each invalid UTF-8 byte replaced by U+FFFD (valid text is kept as it is).
std::string ReplaceInvalidUtf8(std::string_view text);

/// "<n> bytes: \"prefix...\"": the length and at most `prefixBytes` bytes, with
/// control and non-ASCII bytes escaped, for one log line about a bad reply.
std::string LogExcerpt(std::string_view text, size_t prefixBytes = 64);

} // namespace eng
