#pragma once
// Logging with levels and per-class switches. Game code formats its own text;
// a test captures every line through a sink.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Info lines of a channel (a class name) print only while its switch is on;
    /// warnings and errors always print.
    static void Info(std::string_view channel, std::string_view text);
    static void SetChannel(std::string_view channel, bool enabled);
    static bool ChannelEnabled(std::string_view channel);

    /// Replaces the output (stderr by default); returns the previous sink.
    static Sink SetSink(Sink sink);
    /// Control bytes written as "\xHH"; line breaks and tabs too when
    /// `lineBreaks`, for outside text that must stay on its own line. Every
    /// line is written with the other control bytes escaped.
    static std::string EscapeControls(std::string_view text, bool lineBreaks = true);
    /// Drops info lines from stderr (warnings and errors still show); sinks see all.
    static void SetQuiet(bool quiet);
};

/// Collects log lines for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
    Log::Sink m_previous;
};

} // namespace eng
