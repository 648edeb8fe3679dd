/*
 * Holds the platform facts as plain static values that other code reads directly, and derives from
 * them and the LANG variable whether the device is a known small one and which language it uses.
 */
#include "Technologies/TzPlatform.h"

#include <array>
#include <clocale>
#include <cstdlib>

bool TzPlatform::IsEditor = false;
bool TzPlatform::IsIOS = false;
bool TzPlatform::IsAndroid = true;
std::string TzPlatform::s_Name = [] {
    std::string name = "Unknown Device";
    name = "Android";
    return name;
}();

bool TzPlatform::IsRAMLessThan1G() {
    static const std::array<const char*, 6> kSmall = {"iPod1,1", "iPod2,1", "iPhone1,1", "iPhone1,2", "iPhone2,1", "iPad1,1"};
    for (const char* m : kSmall)
        if (DeviceName() == m) return true;
    return false;
}

// The first two letters of LANG decide: "de_DE.UTF-8" gives "German", "nl_NL" gives "Unknown". An
// unset variable, "C" and "POSIX", cut to "PO", count as English.
std::string TzPlatform::LanguageName() {
    const char* lang = std::getenv("LANG");
    std::string code = lang ? std::string(lang).substr(0, 2) : "";
    static const std::array<std::pair<const char*, const char*>, 10> kNames = {{
        {"en", "English"}, {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"it", "Italian"},
        {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"}, {"pt", "Portuguese"}, {"ru", "Russian"},
    }};
    for (auto& [c, n] : kNames)
        if (code == c) return n;
    return code.empty() || code == "C" || code == "PO" ? "English" : "Unknown";
}
