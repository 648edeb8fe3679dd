#pragma once
// Platform facts of this build: a device build (not the editor), Android-like.
#include <string>

class TzPlatform {
public:
    static bool IsEditor;  ///< editor files replace the preferences entries when true
    static bool IsIOS;
    static bool IsAndroid;
    static std::string s_Name;

    static std::string DeviceName() { return s_Name; }
    static bool IsRAMLessThan1G();
    /// The device language's name, as "English".
    static std::string LanguageName();
};
