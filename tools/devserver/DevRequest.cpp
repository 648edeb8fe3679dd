/*
 * Looks up headers and form fields in a received request and decodes URL-encoded text. Both
 * lookups go through Find, which returns the first match, and DecodeForm uses PercentDecode for
 * each name and value.
 */
#include "devserver/DevRequest.h"

#include <strings.h>

namespace devserver {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const std::string* Find(const Pairs& pairs, std::string_view name, bool anyCase) {
    for (const auto& [k, v] : pairs) {
        // The sizes are compared first, so a name does not match a longer one that starts with it.
        bool same = anyCase ? k.size() == name.size() && ::strncasecmp(k.data(), name.data(), k.size()) == 0
                            : k == name;
        if (same) return &v;
    }
    return nullptr;
}

} // namespace

// Decodes one level only: "%2541" becomes "%41", not "A". A '%' without two hex digits after it
// stays, as in "100%".
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c; // a stray '%' is kept as it came
        }
    }
    return out;
}

Pairs DecodeForm(std::string_view body) {
    Pairs out;
    while (!body.empty()) {
        size_t amp = body.find('&');
        // The text is split before decoding, so an encoded '&' or '=' stays part of its value.
        // "a=b=c" gives the value "b=c", and a name without '=' an empty one.
        std::string_view item = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string_view name = item.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view{} : item.substr(eq + 1);
        out.emplace_back(PercentDecode(name), PercentDecode(value));
    }
    return out;
}

std::string DevRequest::Header(std::string_view name) const {
    const std::string* v = Find(headers, name, true);
    return v ? *v : std::string();
}

bool DevRequest::HasHeader(std::string_view name) const { return Find(headers, name, true) != nullptr; }

// Unlike header names, field names must match in case. HasField tells an empty field from an
// absent one.
std::string DevRequest::Field(std::string_view name) const {
    const std::string* v = Find(form, name, false);
    return v ? *v : std::string();
}

bool DevRequest::HasField(std::string_view name) const { return Find(form, name, false) != nullptr; }

} // namespace devserver
