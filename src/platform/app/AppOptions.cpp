/*
 * Turns the command line into an AppOptions value and works out a window size that fits the
 * display. Parse walks the words once, left to right, and stops at the first one it can't accept,
 * returning nullopt with a message in error. Numeric options go through one strict helper, so a
 * half-numeric word is refused. FitWindow stands apart from parsing and reads no options.
 */
#include "platform/app/AppOptions.h"

#include <algorithm>
#include <charconv>

namespace eng {
namespace {
// The whole string must be the number: "12ab" fails because from_chars stops at the "a", and an
// empty string, a leading blank or an overflow fails too.
template <class T>
bool Number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

std::string AppOptions::Usage() {
    return "usage: tamblo [--help] [--headless] [--data-dir DIR] [--settings FILE] [--seed N] [--script FILE]\n"
           "              [--frames N] [--screenshot PNG] [--dump-state JSON] [--dump-tables JSON]\n"
           "              [--realtime] [--render] [--size WxH] [--scene NAME] [--dev-server]\n"
           "              [--dev-server-args \"ARGS\"] [--autoplay [endless]]\n";
}

void AppOptions::FitWindow(int usableW, int usableH, int& width, int& height) {
    constexpr int kW = 450, kH = 975;
    // The title bar and borders sit outside the drawn area: keep a tenth spare.
    const double spare = 0.9;
    // The tightest of the three limits wins, and 1.0 keeps the window from growing past 450 x 975.
    // With 1366 x 768 usable, height decides: 768 * 0.9 / 975 is about 0.709, giving 319 x 691.
    double scale = std::min({1.0, usableW * spare / kW, usableH * spare / kH});
    if (usableW <= 0 || usableH <= 0) scale = 1.0; // no display known: the plain default
    width = std::max(16, static_cast<int>(kW * scale));
    height = std::max(16, static_cast<int>(kH * scale));
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it. The next word is taken
        // as it stands, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--realtime") o.realtime = true;
        else if (a == "--render") o.renderEveryFrame = true;
        else if (a == "--dev-server") o.devServer = true;
        else if (a == "--dev-server-args") {
            // Words for the dev server program (its own options), split at
            // blanks and handed over one by one: no shell sees them.
            if (!value(v)) return std::nullopt;
            for (size_t at = 0; (at = v.find_first_not_of(" \t", at)) != std::string::npos;) {
                // The last word has no blank after it, so npos is cut back to the string's length.
                // "--port 80" gives "--port" and "80".
                const size_t end = std::min(v.find_first_of(" \t", at), v.size());
                o.devServerArgs.push_back(v.substr(at, end - at));
                at = end;
            }
            // Giving arguments turns the server on by itself, even if they are all blanks.
            o.devServer = true;
        }
        else if (a == "--autoplay") {
            o.autoplay = true;
            // An optional mode word: "endless" plays endless runs.
            if (i + 1 < args.size() && args[i + 1] == "endless") o.autoplayMode = args[++i];
        }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--settings") { if (!value(o.settingsFile)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.scriptFile)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--dump-state") { if (!value(o.dumpState)) return std::nullopt; }
        else if (a == "--dump-tables") { if (!value(o.dumpTables)) return std::nullopt; }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--seed") {
            unsigned long long s;
            if (!value(v) || !Number(v, s)) {
                // A missing value has already set its own message, which must not be overwritten.
                if (error.empty()) error = "--seed needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--frames") {
            long long n;
            if (!value(v) || !Number(v, n) || n < 0) {
                if (error.empty()) error = "--frames needs a whole number of frames, got \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // The test for a missing "x" comes first, so the substr calls always have a real split
            // point. "800x600x2" fails, since "600x2" isn't wholly a number.
            if (x == std::string::npos || !Number(v.substr(0, x), o.width) || !Number(v.substr(x + 1), o.height) ||
                o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace eng
