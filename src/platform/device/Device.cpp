/*
 * Answers questions about the running system (language, LAN address, build identity) and asks the
 * operating system for small services such as opening links and vibrating. Most calls stand alone,
 * but two pairs share state held in this file. A language override, once set, decides the code and
 * so the English name looked up from it. On Linux, opening a link records the started process in a
 * list, and the per-frame failure check takes it out once it has ended. That list has no lock, so
 * both calls belong on one thread.
 */
#include "platform/device/Device.h"

#include "platform/Log.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace eng {
namespace {
int s_targetFps = 60;

/// Openers started for links and not yet heard back from: each frame asks,
/// without waiting, whether they have ended (no thread watches them).
struct Opener {
    pid_t pid;
    std::string url;
};
std::vector<Opener>& Openers() {
    static std::vector<Opener> o;
    return o;
}
// Empty means the system is asked. An override set to "" still counts as set, giving an empty code
// and the name "Unknown".
std::optional<std::string>& Override() {
    static std::optional<std::string> o;
    return o;
}

const std::map<std::string, std::string>& Names() {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"zh", "Chinese"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"fr", "French"},
        {"de", "German"},  {"es", "Spanish"}, {"it", "Italian"},  {"pt", "Portuguese"}, {"ru", "Russian"},
        {"nl", "Dutch"},   {"sv", "Swedish"}, {"tr", "Turkish"},  {"th", "Thai"},    {"vi", "Vietnamese"},
        {"id", "Indonesian"}, {"ar", "Arabic"}, {"pl", "Polish"},
    };
    return names;
}
} // namespace

// An override is returned exactly as given, without lowercasing, so "EN" would miss the lowercase
// keys of the name table.
std::string Device::LanguageCode() {
    if (Override()) return *Override();
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list is in order of preference, so only its first entry is read; the string is
        // copied before the list is freed.
        if (locales[0].language) code = locales[0].language;
        SDL_free(locales);
    }
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    return code;
}

std::string Device::Language() {
    std::string code = LanguageCode();
    auto it = Names().find(code);
    return it == Names().end() ? "Unknown" : it->second;
}

void Device::OverrideLanguage(std::string code) { Override() = std::move(code); }

std::string Device::LanAddress() {
    std::string found = "127.0.0.1";
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // Interfaces without an address have a null ifa_addr, so that test must come before the
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        char buf[INET_ADDRSTRLEN] = {};
        auto* in = reinterpret_cast<sockaddr_in*>(i->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf)) continue;
        std::string a = buf;
        if (a.rfind("127.", 0) == 0) continue;
        found = a;
        break;
    }
    freeifaddrs(list);
    return found;
}

std::string Device::AppVersion() { return TAMBLO_VERSION; }
std::string Device::BuildNumber() { return std::to_string(TAMBLO_BUILD_NUMBER); }

void Device::SetTargetFrameRate(int fps) { s_targetFps = fps; }
int Device::TargetFrameRate() { return s_targetFps; }

bool Device::IsWebUrl(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0) rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/') return false;
    // Spaces are refused along with control characters. The unsigned type lets UTF-8 bytes from
    // 0x80 up pass; as signed chars they would be negative and fail the test.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7f; });
}

bool Device::OpenUrl(std::string_view url) {
    if (!IsWebUrl(url)) {
        Log::Warning("OpenUrl: refused a link that is not an http or https address");
        return false;
    }
    std::string u(url);
    Log::Info("OpenUrl: opening " + u);
#ifdef __linux__
    // SDL starts xdg-open and never hears back, so a machine without it (or
    // without a browser) stayed silent. We start it ourselves, without a
    // shell, and a watcher reports its exit status to the next frame.
    char* argv[] = {const_cast<char*>("xdg-open"), u.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code directly, so err is read here rather than errno.
    if (const int err = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
        Log::Warning("OpenUrl: could not open " + u + ": xdg-open did not start (" + std::strerror(err) + ")");
        return false;
    }
    Openers().push_back({pid, u});
    return true;
#else
    if (SDL_OpenURL(u.c_str()) != 0) {
        Log::Warning("OpenUrl: could not open " + u + ": " + SDL_GetError());
        return false;
    }
    return true;
#endif
}

void Device::ReportOpenFailures() {
#ifdef __linux__
    auto& openers = Openers();
    for (auto it = openers.begin(); it != openers.end();) {
        int status = 0;
        const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
        // 0 means still running, so the entry stays for the next call. Any other error drops the
        // entry without a warning, as no status can be had.
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        // Without WUNTRACED only ended processes are reported, so one that did not exit was killed
        // by a signal. Exit status 0 is dropped silently; status 3 logs "exit status 3".
        if (done == it->pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            const std::string why = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                                      : "ended by signal " + std::to_string(WTERMSIG(status));
            Log::Warning("OpenUrl: could not open " + it->url + ": xdg-open failed (" + why + ")");
        }
        it = openers.erase(it);
    }
#endif
}

void Device::Vibrate(int milliseconds) {
    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
    if (SDL_NumHaptics() <= 0) return;
    SDL_Haptic* h = SDL_HapticOpen(0);
    if (!h) return;
    if (SDL_HapticRumbleInit(h) == 0) SDL_HapticRumblePlay(h, 0.6f, static_cast<Uint32>(milliseconds));
    SDL_HapticClose(h);
}

} // namespace eng
