#pragma once
// The settings the game leaves to the implementer (server hosts, keys, the ad
// stand-in's behaviour), read from the JSON file given by `--settings FILE`.
// Values are addressed by dotted paths into nested objects ("server.sdkBase");
// a missing value, or one of another type, gives the caller's default.
// Neither the value of a "keys.*" setting nor the parser's excerpt of a
// malformed file ever reaches the log; nesting deeper than kMaxTextNesting
// is refused.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Settings {
public:
    /// No values: every getter gives its default.
    Settings() = default;

    /// Replaces the values with the file's JSON object (comments allowed). A
    /// missing, unreadable or malformed file, or one whose top is not an
    /// object, keeps the current values; false with an error line.
    bool LoadFile(const std::filesystem::path& file);
    /// As LoadFile, from text; `origin` names the source in error lines.
    bool LoadText(std::string_view text, std::string_view origin = "settings text");

    /// True when the path names a value (of any type, null included).
    bool Has(std::string_view path) const;
    std::string GetString(std::string_view path, std::string_view def = {}) const;
    bool GetBool(std::string_view path, bool def = false) const;
    /// A whole number that fits an int; 3.0 reads as 3, 3.5 is a type error.
    int GetInt(std::string_view path, int def = 0) const;
    float GetFloat(std::string_view path, float def = 0) const;

    /// Sets one value, creating the objects on the way (an object replaces a
    /// non-object on the way). For tests and command-line overrides.
    void Set(std::string_view path, nlohmann::json value);

    /// Every value, as loaded and set.
    const nlohmann::json& Values() const { return m_values; }

    /// The process-wide settings the app loads at start-up.
    static Settings& Current();

private:
    const nlohmann::json* Find(std::string_view path) const;
    void TypeError(std::string_view path, const char* wanted) const;

    nlohmann::json m_values = nlohmann::json::object();
};

} // namespace eng
