#pragma once
// The command line of the game and of its headless runner.
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
    bool headless = false;        ///< no window, no audio device, fixed-clock frames
    bool realtime = false;        ///< headless frames paced to the wall clock
    bool renderEveryFrame = false;///< headless: draw every frame (renderer timing)
    std::string dataDir;          ///< preferences and persistent files; empty = per-user folder
    std::string settingsFile;
    std::optional<unsigned long long> seed;
    std::string scriptFile;
    std::optional<long long> frames; ///< stop (orderly) after this many frames
    std::string screenshot;       ///< PNG written after the last frame
    std::string dumpState;        ///< JSON written after the last frame
    std::string dumpTables;       ///< JSON of the level table and tuning, then exit
    int width = 0, height = 0;    ///< window or headless picture size in pixels; 0 = default
    float frameTime = 1.f / 60.f; ///< headless frame step, seconds
    bool devServer = false;       ///< run the dev server program beside the game on the loopback (main starts it)
    std::vector<std::string> devServerArgs; ///< --dev-server-args: more options for that program, one word each
    std::string scene;            ///< start on this scene instead of the first (test tooling)
    bool autoplay = false;        ///< a bot plays the game (test tooling for soak runs and demos)
    std::string autoplayMode;     ///< what the bot plays: "" the levels, "endless" endless runs
    bool help = false;            ///< --help or -h: print the usage and exit 0

    /// The default window: the largest of the portrait 450x975 shape that
    /// fits a display's usable area with room for the window's frame, and
    /// never larger than 450x975 itself.
    static void FitWindow(int usableW, int usableH, int& width, int& height);

    /// Parses argv; on error returns nothing and fills error.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
};

} // namespace eng
