#pragma once
// Facts about the device and small services of the operating system.
#include <string>
#include <string_view>

namespace eng {

class Device {
public:
    /// Preferred language as an English name ("English", "Chinese", ...), as
    /// the game reports it; "Unknown" when the system says nothing.
    static std::string Language();
    /// Two-letter language code ("en"), empty when unknown.
    static std::string LanguageCode();
    /// First non-loopback IPv4 address, or "127.0.0.1".
    static std::string LanAddress();
    static std::string AppVersion();
    static std::string BuildNumber();
    /// A target frame rate for windowed runs (headless runs use the fixed clock).
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    /// Opens a web address in the browser, without a shell, only for http and https.
    /// Logs the address; false when the opener could not start. The opener's
    /// own failure (no browser) is logged later, by ReportOpenFailures.
    static bool OpenUrl(std::string_view url);
    /// Asks, without waiting, whether the openers started for links have
    /// ended, and logs those that failed (main thread, each frame).
    static void ReportOpenFailures();
    /// True for an http(s) address with a host and no control characters.
    static bool IsWebUrl(std::string_view url);
    /// Short vibration where the device has a rumble motor; nothing otherwise.
    static void Vibrate(int milliseconds = 200);

    /// Replaces the system language (tests, --settings).
    static void OverrideLanguage(std::string code);
};

} // namespace eng
