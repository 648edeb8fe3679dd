/*
 * Turns a text script into checked commands and plays them against a ScriptHost, one Tick a frame.
 * Parse settles verbs, argument counts and number formats before anything runs, which is why Tick
 * converts the same arguments without looking at the result. Tick first finishes what an earlier
 * command left open (a finger to lift, a wait to run out), then carries out commands until one of
 * them uses up the frame. Application::Frame calls it before its own test for a pause, so a script
 * can still reach its resume.
 */
#include "platform/app/ScriptRunner.h"

#include "platform/web/Web.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace eng {
namespace {

// The whole string has to be the number: "1.5s" fails because parsing stops before the "s".
// Infinity and NaN are refused too, which from_chars would accept.
bool ToFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}
bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// verb -> (least, most) arguments
const std::map<std::string, std::pair<size_t, size_t>> kArity = {
    {"wait", {1, 1}}, {"frames", {1, 1}}, {"tap", {2, 2}},   {"down", {2, 3}},  {"move", {2, 3}},
    {"up", {2, 3}},   {"press", {1, 99}}, {"back", {0, 0}},  {"key", {1, 1}},   {"pause", {0, 0}},
    {"resume", {0, 0}}, {"shot", {1, 1}}, {"dump", {1, 1}},  {"expect", {2, 99}}, {"quit", {0, 0}},
    {"kill", {0, 0}}, {"webidle", {1, 1}}, {"type", {1, 99}}, {"stall", {1, 1}},
};

} // namespace

std::optional<ScriptRunner> ScriptRunner::Parse(const std::string& text, std::string& error) {
    // Every blank the stream splits at, so the tail of press and expect is cut the same way.
    static constexpr const char* kBlanks = " \t\f\v\r";
    ScriptRunner r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A file with CRLF line ends would otherwise leave the '\r' in the text of type and in the
        // tails of press and expect.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream ls(line);
        Command c;
        c.line = number;
        // Skipped lines have already been counted, so the numbers in messages match the file. A
        // '#' starts a comment only as the first character of the first word; further on it is
        // part of an argument.
        if (!(ls >> c.verb) || c.verb[0] == '#') continue;
        std::string a;
        while (ls >> a) c.args.push_back(a);
        auto it = kArity.find(c.verb);
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why + ": " + line;
            return std::nullopt;
        };
        if (it == kArity.end()) return fail("unknown command \"" + c.verb + "\"");
        // Counted on the blank-separated words, before press, expect and type replace them with a
        // single argument below.
        if (c.args.size() < it->second.first || c.args.size() > it->second.second)
            return fail("wrong number of arguments");
        if (c.verb == "press" || c.verb == "expect" || c.verb == "type") {
            // A path may hold spaces only for press; expect's value is the rest of the line.
            size_t start = line.find(c.verb) + c.verb.size();
            std::string tail = line.substr(start);
            size_t b = tail.find_first_not_of(kBlanks);
            tail = b == std::string::npos ? "" : tail.substr(b);
            // Exactly one character after the verb is the separator. With two spaces, "type  ab"
            // types " ab".
            if (c.verb == "type") {
                // The text as written, spaces inside it kept.
                c.args = {line.substr(line.find(c.verb) + c.verb.size() + 1)};
            } else if (c.verb != "expect") {
                c.args = {tail};
            } else {
                // For "expect prefs.name Ann Lee" the path is "prefs.name" and the value "Ann
                // Lee".
                size_t sp = tail.find_first_of(kBlanks);
                size_t rb = sp == std::string::npos ? sp : tail.find_first_not_of(kBlanks, sp);
                if (rb == std::string::npos) return fail("expect needs a path and a value");
                c.args = {tail.substr(0, sp)};
                c.rest = tail.substr(rb);
            }
        }
        // Tick relies on these checks, so a new verb with a numeric argument needs one here. Both
        // variables start unset; each is read only after its conversion has succeeded.
        float f;
        long long n;
        if (c.verb == "wait" && (!ToFloat(c.args[0], f) || f < 0)) return fail("wait needs seconds");
        if (c.verb == "frames" && (!ToInt(c.args[0], n) || n < 0)) return fail("frames needs a whole number");
        if (c.verb == "webidle" && (!ToFloat(c.args[0], f) || f < 0)) return fail("webidle needs seconds");
        if (c.verb == "stall" && (!ToFloat(c.args[0], f) || f < 0)) return fail("stall needs seconds");
        if (c.verb == "tap" || c.verb == "down" || c.verb == "move" || c.verb == "up") {
            if (!ToFloat(c.args[0], f) || !ToFloat(c.args[1], f)) return fail("coordinates must be numbers");
            if (c.args.size() == 3 && (!ToInt(c.args[2], n) || n < 0 || n > 9)) return fail("finger must be 0..9");
        }
        if (c.verb == "key" && SDL_GetKeyFromName(c.args[0].c_str()) == SDLK_UNKNOWN)
            return fail("unknown key \"" + c.args[0] + "\"");
        r.m_commands.push_back(std::move(c));
    }
    return r;
}

// Application::Boot loads the script before the first scene, so a script with a bad line stops the
// start instead of failing halfway through a run.
std::optional<ScriptRunner> ScriptRunner::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script " + file;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

bool ScriptRunner::Fail(const Command& c, const std::string& why) {
    m_error = "script line " + std::to_string(c.line) + ": " + why;
    return false;
}

// Finds a value in the state dump, or null if there is none. A path with a leading '/' names an
// object and, after the last colon, its field: "/Canvas/Play:text" reads "text" of "/Canvas/Play",
// and without a colon the field is "active". The result points into the dump, which must outlive
// it.
const nlohmann::json* ScriptRunner::Lookup(const nlohmann::json& dump, const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        size_t colon = path.rfind(':');
        std::string objPath = colon == std::string::npos ? path : path.substr(0, colon);
        std::string field = colon == std::string::npos ? "active" : path.substr(colon + 1);
        if (!dump.contains("objects") || !dump["objects"].contains(objPath)) return nullptr;
        const auto& o = dump["objects"][objPath];
        return o.contains(field) ? &o[field] : nullptr;
    }
    // Other paths go down one key per dot, with whole numbers from 0 as array positions: "list.2"
    // is the third element of "list". A key that itself holds a dot cannot be reached this way.
    const nlohmann::json* cur = &dump;
    std::istringstream in(path);
    std::string key;
    while (std::getline(in, key, '.')) {
        if (cur->is_object() && cur->contains(key)) {
            cur = &(*cur)[key];
        } else if (cur->is_array()) {
            long long i;
            if (!ToInt(key, i) || i < 0 || static_cast<size_t>(i) >= cur->size()) return nullptr;
            cur = &(*cur)[static_cast<size_t>(i)];
        } else {
            return nullptr;
        }
    }
    return cur;
}

// The type found in the dump decides how the expected text is read. Strings must match exactly,
// case included.
bool ScriptRunner::Matches(const nlohmann::json& v, const std::string& expected) {
    if (v.is_string()) return v.get<std::string>() == expected;
    // The second half keeps a word such as "no" from matching false.
    if (v.is_boolean()) return (expected == "true") == v.get<bool>() && (expected == "true" || expected == "false");
    if (v.is_number()) {
        float f;
        // The tolerance is 0.0001 up to an expected size of 1 and grows with it from there: for
        // 5000 it is 0.5, so 5000.4 matches.
        return ToFloat(expected, f) && std::fabs(v.get<double>() - f) <= 1e-4 * std::max(1.0, std::fabs(double(f)));
    }
    if (v.is_null()) return expected == "null";
    // Arrays and objects are compared as JSON values, so spacing does not matter. Text that does
    // not parse is a mismatch, not an error.
    try {
        return nlohmann::json::parse(expected) == v;
    } catch (...) {
        return false;
    }
}

// At most one of the pending states below is set at a time, because each command that sets one
// ends its Tick at once.
ScriptRunner::Status ScriptRunner::Tick(ScriptHost& host) {
    // The lift gets a Tick of its own, so the next command runs only on the one after it.
    if (m_pendingTapUp) {
        host.ScriptTouch(m_pendingTapUp->first, ScriptHost::Touch::Up, m_pendingTapUp->second);
        m_pendingTapUp.reset();
        return Status::Running;
    }
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return Status::Running;
    }
    if (m_waitUntil) {
        // The small slack absorbs rounding in the summed frame times, which could otherwise cost
        // an extra frame.
        if (host.ScriptTime() + 1e-6 < *m_waitUntil) return Status::Running;
        m_waitUntil.reset();
    }
    if (m_webIdleUntil) {
        // The fixed clock outruns the network: frames go on at a real-time
        // pace until the replies are in (or the real-time limit is reached).
        if (Web::Pending() > 0 && std::chrono::steady_clock::now() < *m_webIdleUntil) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return Status::Running;
        }
        // Reaching the limit is not a failure; the script goes on with its next command either
        // way.
        m_webIdleUntil.reset();
    }
    // Commands that do not return, such as pause, shot, dump and expect, run back to back in one
    // frame and see the same world state. The index moves on first, so a command is not repeated
    // by the next Tick.
    while (m_index < m_commands.size()) {
        const Command& c = m_commands[m_index++];
        const auto& a = c.args;
        auto point = [&] {
            float x = 0, y = 0;
            ToFloat(a[0], x);
            ToFloat(a[1], y);
            return Vec2{x, y};
        };
        auto finger = [&] {
            long long f = 0;
            if (a.size() == 3) ToInt(a[2], f);
            return static_cast<int>(f);
        };
        if (c.verb == "wait") {
            float s = 0;
            ToFloat(a[0], s);
            if (s <= 0) continue;
            if (host.ScriptPaused()) {
                // Game time stands still while paused: count fixed-clock frames instead.
                const double ft = host.ScriptFrameTime() > 0 ? host.ScriptFrameTime() : 1.0 / 60.0;
                // This Tick's frame is the first one counted, hence the minus one. At 1/60 s a
                // wait of 0.5 gives 30 frames and leaves 29; a very short wait still takes one.
                m_waitFrames = std::max<long long>(1, std::llround(s / ft)) - 1;
                return Status::Running;
            }
            m_waitUntil = host.ScriptTime() + s;
            return Status::Running;
        } else if (c.verb == "webidle") {
            float s = 0;
            ToFloat(a[0], s);
            m_webIdleUntil = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(static_cast<long long>(std::llround(s * 1000.0)));
            // Pending requests are first looked at on the next Tick, so those started by this
            // frame's step are waited for as well.
            return Status::Running;
        } else if (c.verb == "stall") {
            // A frame that does not end, as a stuck start or loop would.
            float s = 0;
            ToFloat(a[0], s);
            std::fprintf(stderr, "script: stalling %g s\n", s);
            // Blocks the frame loop's own thread. During the first frame Application has not yet
            // marked itself running, so a SIGTERM then ends the game's process at once; later the
            // first one only sets a flag.
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(std::llround(s * 1000.0))));
            return Status::Running;
        } else if (c.verb == "frames") {
            long long n = 0;
            ToInt(a[0], n);
            if (n > 0) {
                m_waitFrames = n - 1;
                return Status::Running;
            }
        } else if (c.verb == "tap") {
            host.ScriptTouch(0, ScriptHost::Touch::Down, point());
            m_pendingTapUp = std::make_pair(0, point());
            return Status::Running;
        } else if (c.verb == "down" || c.verb == "move" || c.verb == "up") {
            auto phase = c.verb == "down" ? ScriptHost::Touch::Down
                         : c.verb == "move" ? ScriptHost::Touch::Move : ScriptHost::Touch::Up;
            host.ScriptTouch(finger(), phase, point());
            return Status::Running;
        } else if (c.verb == "press") {
            // A player's press: down at the button's centre now, up on the next frame.
            std::string why;
            Vec2 at{};
            // The lift reuses this point, even if the button has moved by then.
            if (!host.ScriptAim(a[0], at, why)) {
                Fail(c, "press " + a[0] + ": " + why);
                return Status::Failed;
            }
            host.ScriptTouch(0, ScriptHost::Touch::Down, at);
            m_pendingTapUp = std::make_pair(0, at);
            return Status::Running;
        } else if (c.verb == "back") {
            host.ScriptBack();
            return Status::Running;
        } else if (c.verb == "key") {
            host.ScriptKey(a[0]);
            return Status::Running;
        } else if (c.verb == "type") {
            host.ScriptText(a[0]);
            return Status::Running;
        } else if (c.verb == "pause") {
            host.ScriptPause();
        } else if (c.verb == "resume") {
            host.ScriptResume();
        } else if (c.verb == "shot") {
            if (!host.ScriptShot(a[0])) {
                Fail(c, "could not write screenshot " + a[0]);
                return Status::Failed;
            }
        } else if (c.verb == "dump") {
            std::ofstream out(a[0]);
            out << host.ScriptDump().dump(2) << "\n";
            // Also catches a file that could not be opened, since its stream stays failed through
            // the write.
            if (!out) {
                Fail(c, "could not write " + a[0]);
                return Status::Failed;
            }
        } else if (c.verb == "expect") {
            // Kept in a local because the value Lookup returns points into it.
            nlohmann::json dump = host.ScriptDump();
            const nlohmann::json* v = Lookup(dump, a[0]);
            if (!v) {
                Fail(c, "expect " + a[0] + ": no such value in the state dump");
                return Status::Failed;
            }
            if (!Matches(*v, c.rest)) {
                Fail(c, "expect " + a[0] + ": wanted " + c.rest + ", found " + v->dump());
                return Status::Failed;
            }
        } else if (c.verb == "quit") {
            return Status::Quit;
        } else if (c.verb == "kill") {
            // Unlike quit, Application answers this by leaving the process without the pause hook
            // or the saving of preferences.
            return Status::Kill;
        }
    }
    // Running out of commands is an orderly quit, so an empty script ends on its first Tick.
    return Status::Quit;
}

} // namespace eng
