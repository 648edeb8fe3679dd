#pragma once
// The headless runner's script: one command a line, run on the fixed clock.
//   wait SECONDS | frames N | tap X Y | down|move|up X Y [FINGER] | press PATH
//   back | key NAME | type TEXT | pause | resume | shot PNG | dump JSON
//   expect PATH VALUE | quit | kill
// Coordinates are reference-canvas units, (0, 0) at the screen centre, y up.
// Blank lines and lines starting with '#' are skipped.
//
// `press PATH` is a player's press: the host finds where the button is on
// screen and checks that a press at its centre reaches it (not covered, not
// off screen, not under a blocker); then, like `tap`, a touch goes down there
// on this frame and up on the next, through the same input as the mouse.
// There is no way around input: nothing in a script calls a button directly.
//
// `wait SECONDS` waits for game time. While the application is paused game
// time stands still, so a wait begun while paused counts the runner's frames
// on the fixed clock instead (SECONDS / frame time); `frames N` always counts
// the frames the runner sees, paused or not.
#include "platform/Math.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class ScriptHost {
public:
    enum class Touch { Down, Move, Up };
    virtual ~ScriptHost() = default;
    virtual void ScriptTouch(int finger, Touch phase, Vec2 canvasPos) = 0;
    virtual void ScriptBack() = 0;
    virtual void ScriptKey(const std::string& name) = 0;
    /// Typed text (UTF-8) for the focused field or the open keyboard, on one frame.
    virtual void ScriptText(const std::string& text) { (void)text; }
    /// Where a player presses the button at a path or name, canvas units;
    /// false with a reason when it is absent, inactive, not interactable,
    /// off screen or covered there.
    virtual bool ScriptAim(const std::string& pathOrName, Vec2& canvasPoint, std::string& error) = 0;
    /// The application is paused: game time stands still.
    virtual bool ScriptPaused() { return false; }
    /// Seconds of one fixed-clock frame.
    virtual double ScriptFrameTime() { return 1.0 / 60.0; }
    virtual void ScriptPause() = 0;
    virtual void ScriptResume() = 0;
    virtual bool ScriptShot(const std::string& png) = 0;
    virtual nlohmann::json ScriptDump() = 0;
    virtual double ScriptTime() = 0;
};

class ScriptRunner {
public:
    enum class Status { Running, Quit, Kill, Failed };

    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::string rest; ///< everything after the verb's first argument (expect's value)
    };

    /// Parses the whole script; an unknown command or bad argument is an
    /// error naming its line.
    static std::optional<ScriptRunner> Parse(const std::string& text, std::string& error);
    static std::optional<ScriptRunner> Load(const std::string& file, std::string& error);

    /// Called once per frame before the frame runs.
    Status Tick(ScriptHost& host);
    const std::string& Error() const { return m_error; }
    bool Finished() const { return m_index >= m_commands.size() && !m_pendingTapUp; }

    /// A value of the state dump: "a.b.c" by keys (array indexes as numbers),
    /// or "/Object/Path:field" into the dumped object tree.
    static const nlohmann::json* Lookup(const nlohmann::json& dump, const std::string& path);
    static bool Matches(const nlohmann::json& value, const std::string& expected);

private:
    bool Fail(const Command& c, const std::string& why);

    std::vector<Command> m_commands;
    size_t m_index = 0;
    long long m_waitFrames = 0;
    std::optional<double> m_waitUntil;
    std::optional<std::chrono::steady_clock::time_point> m_webIdleUntil;
    std::optional<std::pair<int, Vec2>> m_pendingTapUp;
    std::string m_error;
};

} // namespace eng
