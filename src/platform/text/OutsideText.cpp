/*
 * Screens text from outside before other code reads, stores or logs it. One scanner,
 * SequenceLength, decides what counts as valid UTF-8. The checking, replacing and escaping
 * functions walk the text with it, moving on by a whole sequence or, where none starts, by a
 * single byte. JSON parsing reports failures by position, number or nesting limit. The functions
 * share no state.
 */
#include "platform/text/OutsideText.h"

#include <cstdio>

namespace eng {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when the byte there starts none.
size_t SequenceLength(std::string_view text, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0; // no overlong forms
        if (c == 0xED) hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // This check comes before the reads below, since b() indexes without a bounds test. A sequence
    // cut off by the end of the text therefore counts as invalid.
    if (i + n > text.size()) return 0;
    // Only the second byte has a narrowed range. ED A0 80, which would encode the surrogate
    // U+D800, fails here because A0 is above 9F.
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

void AppendHex(std::string& out, unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
}

} // namespace

std::optional<nlohmann::json> ParseOutsideJson(std::string_view text, bool ignoreComments, std::string* error) {
    bool tooDeep = false;
    // The parser itself keeps its own stack; the cap protects every reader
    // and writer of the tree after it, which recurse.
    nlohmann::json::parser_callback_t cap = [&tooDeep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // The flag stays set once raised, so everything after the first too deep event is
        // discarded. The parser still reads on to the end, so a syntax error further along is
        // reported instead of the nesting message.
        if (depth > kMaxTextNesting) tooDeep = true;
        return !tooDeep;
    };
    try {
        nlohmann::json j = nlohmann::json::parse(text, cap, /*allow_exceptions=*/true, ignoreComments);
        if (!tooDeep) return j;
    } catch (const nlohmann::json::parse_error& e) {
        // Only the byte position is used, because the exception's what() can quote the last token
        // read.
        if (error) *error = "not valid JSON at byte " + std::to_string(e.byte);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = "not valid JSON (error " + std::to_string(e.id) + ")";
        return std::nullopt;
    }
    if (error) *error = "nested deeper than " + std::to_string(kMaxTextNesting) + " levels";
    return std::nullopt;
}

std::string CutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            // Three bytes replace one, so the result can grow to three times the input. A cut-off
            // E2 82 at the end gives two replacement characters.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string EscapeInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            AppendHex(out, static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string LogExcerpt(std::string_view text, size_t prefixBytes) {
    std::string out = std::to_string(text.size()) + " bytes: \"";
    for (unsigned char c : text.substr(0, prefixBytes)) {
        // Escaping the backslash keeps a literal \x0a in the text, logged as \\x0a, distinct from
        // a real newline byte, logged as \x0a.
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            AppendHex(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += text.size() > prefixBytes ? "\"..." : "\"";
    return out;
}

} // namespace eng
