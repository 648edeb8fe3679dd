/*
 * Funnels text of every level through Write, which escapes control bytes and hands the line to the
 * installed sink or, without one, to stderr. Channel lines are first checked against their switch.
 * LogCapture installs a sink of its own and puts the previous one back when it goes, so nested
 * captures must end in reverse order.
 */
#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace eng {
namespace {

struct LogState {
    // Lines may come from worker threads (a job that failed): one at a time.
    std::recursive_mutex mutex;
    // Called with the mutex held; as that mutex is recursive, a sink may log from the same thread
    // without deadlocking.
    Log::Sink sink;
    bool quiet = false;
    // The transparent comparison lets ChannelEnabled look up a string_view without building a
    // string.
    std::map<std::string, bool, std::less<>> channels;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

// Taking the byte as unsigned keeps UTF-8 bytes from 0x80 up out of the control range, so accented
// text passes unchanged.
bool IsControl(unsigned char ch) { return (ch < 0x20 && ch != '\n' && ch != '\t') || ch == 0x7f; }

} // namespace

std::string Log::EscapeControls(std::string_view text, bool lineBreaks) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char ch : text) {
        if (IsControl(ch) || (lineBreaks && (ch == '\n' || ch == '\t'))) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // High half first, then low: byte 0x1b gives digits 1 and b, written as \x1b.
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Text from outside may reach any line: no terminal escape or carriage
    // return gets through, whoever wrote it.
    bool clean = true;
    for (unsigned char ch : text) clean = clean && !IsControl(ch);
    std::string line = clean ? std::string(text) : EscapeControls(text, false);
    // The sink comes before the quiet check and gets the line without its level prefix, which
    // LogCapture adds itself.
    if (s.sink) {
        s.sink(level, line);
        return;
    }
    if (level == LogLevel::Info && s.quiet) return;
    std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Info(std::string_view channel, std::string_view text) {
    if (ChannelEnabled(channel)) Write(LogLevel::Info, text);
}

void Log::SetChannel(std::string_view channel, bool enabled) {
    State().channels[std::string(channel)] = enabled;
}

bool Log::ChannelEnabled(std::string_view channel) {
    auto& c = State().channels;
    auto it = c.find(channel);
    // A channel that was never set counts as off.
    return it != c.end() && it->second;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    auto prev = std::move(State().sink);
    State().sink = std::move(sink);
    return prev;
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, const std::string& line) {
        m_lines.push_back(std::string(Prefix(level)) + line);
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : m_lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

} // namespace eng
