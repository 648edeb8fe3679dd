/*
 * Answers native requests on the desktop with log lines, files in the data folder and replaceable
 * callbacks. The package list, link opener and screen capture are file-level state shared by all
 * instances and read without a lock, so setters must not run while another thread calls in. Until
 * they are set, no package is found, links go to Device and a capture fails.
 */
#include "platform/native/NativeHelper.h"

#include "platform/Log.h"
#include "platform/device/Device.h"
#include "platform/storage/Files.h"

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace eng {
namespace {

std::function<bool(std::string_view)> s_opener;
std::function<bool(const std::filesystem::path&)> s_capture;
std::vector<std::string> s_installed;

// Accepts exactly 16 lowercase hex digits; an uppercase letter or a trailing newline makes
// AndroidId ignore the stored text and make a new id.
bool IsHexId(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

void NativeHelper::SetInstalledPackages(std::vector<std::string> packages) { s_installed = std::move(packages); }

bool NativeHelper::DetectGame(const std::string& packageName) {
    for (const std::string& p : s_installed)
        if (p == packageName) return true;
    Log::Info("[NativeHelper] DetectGame " + packageName + ": no other apps on this platform");
    return false;
}

void NativeHelper::OpenGame(const std::string& packageName) {
    Log::Info("[NativeHelper] OpenGame " + packageName + ": apps cannot be launched on this platform");
}

bool NativeHelper::ShareCustomImage(const std::string& message, const std::string& link,
                                    const std::string& imageFilePath) {
    std::ifstream in(imageFilePath, std::ios::binary);
    if (!in) {
        Log::Warning("[NativeHelper] ShareCustomImage: cannot read " + imageFilePath);
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The image goes first and || stops at a failure, so a failed image leaves the text untouched;
    // if only the text fails, the new image stays.
    if (!Files::WriteBytes(kSharedImage, bytes) || !Files::WriteText(kSharedText, message + "\n" + link + "\n")) {
        Log::Warning("[NativeHelper] ShareCustomImage: the share could not be written to the data folder");
        return false;
    }
    Log::Info("[NativeHelper] shared " + (Files::PersistentDataPath() / kSharedImage).string() + " and " +
              (Files::PersistentDataPath() / kSharedText).string());
    return true;
}

std::string NativeHelper::AndroidId() {
    if (auto stored = Files::ReadText(kAndroidIdFile); stored && IsHexId(*stored)) return *stored;
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    static const char* kHex = "0123456789abcdef";
    std::string id;
    uint64_t v = gen();
    // Takes the lowest four bits first, so a value ending in hex 1f gives an id starting "f1";
    // sixteen rounds use up all 64 bits.
    for (int i = 0; i < 16; ++i, v >>= 4) id += kHex[v & 0xF];
    // The id is returned even if storing failed, but the next call then makes a different one.
    if (!Files::WriteText(kAndroidIdFile, id)) Log::Warning("[NativeHelper] the device id could not be stored");
    return id;
}

bool NativeHelper::CaptureScreen(const std::filesystem::path& png) {
    if (!s_capture) {
        Log::Warning("[NativeHelper] CaptureScreen: no running app to capture");
        return false;
    }
    return s_capture(png);
}

void NativeHelper::SetScreenCapture(std::function<bool(const std::filesystem::path&)> capture) {
    s_capture = std::move(capture);
}

std::string NativeHelper::StoreWebPage(std::string_view packageName) {
    return "https://play.google.com/store/apps/details?id=" + std::string(packageName);
}

bool NativeHelper::OpenUrl(std::string_view url) {
    constexpr std::string_view kMarket = "market://details?id=";
    std::string target(url);
    // Only the prefix is swapped: whatever follows "id=" is carried over, and a custom opener
    // receives the rewritten link.
    if (url.starts_with(kMarket)) target = StoreWebPage(url.substr(kMarket.size()));
    if (s_opener) return s_opener(target);
    return Device::OpenUrl(target);
}

std::function<bool(std::string_view)> NativeHelper::SetUrlOpener(std::function<bool(std::string_view)> opener) {
    auto before = std::move(s_opener);
    s_opener = std::move(opener);
    return before;
}

} // namespace eng
