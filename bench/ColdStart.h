#pragma once
// Cold start-up is measured in a fresh process: statics such as the clip
// library or the sprite cache stay warm across iterations of one process,
// and a player never starts warm. The parent spawns this binary with the
// child flag; the child boots the game and writes what it saw to a pipe.
#include <string>
#include <vector>

namespace ColdStart {

inline constexpr const char* kChildFlag = "--cold-start-child";
/// Among the child's options: "--until-level N" ends its run, before its
/// frame count, once N levels are won (the level played is the Nth + 1, or
/// past the last).
inline constexpr const char* kUntilLevelFlag = "--until-level";
/// "--first-frame-png PATH" saves the screen as the first frame drew it.
inline constexpr const char* kFirstFramePngFlag = "--first-frame-png";

/// What one child reports, milliseconds.
struct Report {
    /// steady-clock time of the end of the first frame (the clock is system-wide).
    double firstFrameEndMs = 0;
    /// each frame's own time, in order.
    std::vector<double> frameMs;
};

/// Spawns a child that boots on `scene` ("" = the game's first scene, the
/// splash) in a fresh data folder with `extra` command-line options and runs
/// `frames` frames; false with `error` set when it could not run.
/// `spawnedAtMs` is on the same clock; `peakRssKiB` is the child's peak
/// resident memory.
bool Spawn(const std::string& scene, int frames, Report& report, double& spawnedAtMs, std::string& error,
           const std::vector<std::string>& extra = {}, long* peakRssKiB = nullptr);

/// The child's entry: argv = exe, flag, pipe fd, data folder, scene, frames,
/// options... (also run by hand: fd 1 takes its report).
int RunChild(int argc, char** argv);

} // namespace ColdStart
