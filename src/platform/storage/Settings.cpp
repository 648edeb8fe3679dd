/*
 * Keeps settings as one JSON tree and looks values up by dotted path. Loading parses into a
 * separate value and replaces the tree only once it is known to be an object. The typed getters
 * share one pattern: Find() walks the tree, a missing value gives the default silently, and a
 * value of the wrong type gives it after TypeError() logs a warning. Set() uses the same path
 * splitting but creates what is missing. Nothing here locks, so changes must not overlap reads
 * from other threads.
 */
#include "platform/storage/Settings.h"

#include "platform/Log.h"
#include "platform/text/OutsideText.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace eng {
namespace {

// "a.b.c" -> {"a", "b", "c"}; empty when any part is empty.
std::vector<std::string> Split(std::string_view path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // For "server.sdkBase" the dot is at 6, so the first part is 6 characters long and the
        // next starts at 7. Without a further dot, npos as the length takes the rest.
        std::string_view part = path.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Rejects the whole path for "", "a..b" and "a.", so callers see one invalid form: an
        // empty list.
        if (part.empty()) return {};
        parts.emplace_back(part);
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

} // namespace

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("[Settings] Cannot read settings file '" + file.string() + "'; keeping the defaults.");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string());
}

bool Settings::LoadText(std::string_view text, std::string_view origin) {
    // The error names a place, never the parser's excerpt: the text holds keys.
    std::string error;
    std::optional<nlohmann::json> read = ParseOutsideJson(text, /*ignoreComments=*/true, &error);
    if (!read) {
        Log::Error("[Settings] '" + std::string(origin) + "' is " + error + "; keeping the defaults.");
        return false;
    }
    nlohmann::json parsed = std::move(*read);
    if (!parsed.is_object()) {
        Log::Error("[Settings] '" + std::string(origin) + "' must hold a JSON object; keeping the defaults.");
        return false;
    }
    m_values = std::move(parsed);
    return true;
}

// Descends through objects only, so array elements cannot be addressed, and an invalid path gives
// null rather than the root. The pointer refers into m_values and must not be kept across a load
// or Set().
const nlohmann::json* Settings::Find(std::string_view path) const {
    const nlohmann::json* node = &m_values;
    auto parts = Split(path);
    if (parts.empty()) return nullptr;
    for (const auto& part : parts) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

// The path must name an existing value, because the result of Find() is dereferenced unchecked;
// the getters call this only after finding one. The replace handler keeps dump() from throwing on
// invalid UTF-8.
void Settings::TypeError(std::string_view path, const char* wanted) const {
    // Keys and credentials are never shown, not even when they are of the wrong type.
    std::string shown = path.starts_with("keys.") ? std::string("of type ") + Find(path)->type_name()
                                                  : Find(path)->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    Log::Warning("[Settings] '" + std::string(path) + "' is " + shown + ", not " + wanted + "; using the default.");
}

bool Settings::Has(std::string_view path) const { return Find(path) != nullptr; }

std::string Settings::GetString(std::string_view path, std::string_view def) const {
    const auto* v = Find(path);
    if (!v) return std::string(def);
    if (v->is_string()) return v->get<std::string>();
    TypeError(path, "a string");
    return std::string(def);
}

bool Settings::GetBool(std::string_view path, bool def) const {
    const auto* v = Find(path);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    TypeError(path, "true or false");
    return def;
}

int Settings::GetInt(std::string_view path, int def) const {
    const auto* v = Find(path);
    if (!v) return def;
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Tested first because is_number_integer() is also true for unsigned values. 3000000000 is
    // above 2147483647, so it falls through to the type error instead of wrapping.
    if (v->is_number_unsigned()) {
        auto u = v->get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(hi)) return static_cast<int>(u);
    } else if (v->is_number_integer()) {
        auto i = v->get<std::int64_t>();
        if (i >= lo && i <= hi) return static_cast<int>(i);
    } else if (v->is_number_float()) {
        auto d = v->get<double>();
        // The range is checked before the cast, which would be undefined for a value such as 1e10.
        // NaN fails the first comparison.
        if (std::trunc(d) == d && d >= lo && d <= hi) return static_cast<int>(d);
    }
    TypeError(path, "a whole number in the int range");
    return def;
}

float Settings::GetFloat(std::string_view path, float def) const {
    const auto* v = Find(path);
    if (!v) return def;
    if (v->is_number()) return v->get<float>();
    TypeError(path, "a number");
    return def;
}

void Settings::Set(std::string_view path, nlohmann::json value) {
    auto parts = Split(path);
    if (parts.empty()) {
        Log::Error("[Settings] Invalid settings path '" + std::string(path) + "'.");
        return;
    }
    nlohmann::json* node = &m_values;
    for (const auto& part : parts) {
        // Setting "a.b" to 1 over {"a": 5} discards the 5 and gives {"a": {"b": 1}}. A missing key
        // is inserted as null by operator[] below, and the next round turns that into an object.
        if (!node->is_object()) *node = nlohmann::json::object();
        node = &(*node)[part];
    }
    *node = std::move(value);
}

Settings& Settings::Current() {
    // Built at the first call, so code that runs before the settings are loaded gets defaults.
    static Settings s_current;
    return s_current;
}

} // namespace eng
