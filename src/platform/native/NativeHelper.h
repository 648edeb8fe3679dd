#pragma once
// The desktop stand-in of the native Android class com.vardune.TzNativeHelper
// and of the few Android services reached beside it (the secure setting
// "android_id", the store's market links, the screen capture):
// - DetectGame answers false unless a test names the package installed;
// - OpenGame only logs;
// - ShareCustomImage copies the image and writes the message and link into
//   "Shared/" in the data folder, and logs where;
// - AndroidId is a random 16-digit hex id, made once and kept in the data folder.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class NativeHelper {
public:
    /// Data-folder names of the last share.
    static constexpr const char* kSharedImage = "Shared/SharedImage.png";
    static constexpr const char* kSharedText = "Shared/SharedText.txt";
    static constexpr const char* kAndroidIdFile = "Native/android_id";

    bool DetectGame(const std::string& packageName);
    /// The packages DetectGame finds (tests); none by default.
    static void SetInstalledPackages(std::vector<std::string> packages);
    void OpenGame(const std::string& packageName);
    /// False (logged) when the image cannot be read or the copy not written.
    bool ShareCustomImage(const std::string& message, const std::string& link, const std::string& imageFilePath);

    /// The device id: read from the data folder, or made and stored there.
    static std::string AndroidId();
    /// Writes a PNG of the screen as drawn now; false (logged) without a running app.
    static bool CaptureScreen(const std::filesystem::path& png);
    /// What CaptureScreen draws with: set by the app shell while it runs; empty when none runs.
    static void SetScreenCapture(std::function<bool(const std::filesystem::path& png)> capture);
    /// Opens a link: "market://details?id=X" as the store's web page, http(s) as is.
    static bool OpenUrl(std::string_view url);
    /// Replaces what opens links (tests); empty restores the browser. Returns the previous one.
    static std::function<bool(std::string_view)> SetUrlOpener(std::function<bool(std::string_view)> opener);
    /// The store's web page of a package.
    static std::string StoreWebPage(std::string_view packageName);
};

} // namespace eng
