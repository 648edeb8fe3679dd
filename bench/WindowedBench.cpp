// The game in a window as a player's machine runs it: frames held to the
// game's rate by the application's pacer, on the renderer SDL picks for the
// X server DISPLAY names (bench/windowed.sh starts a virtual one). Reports
// the process's CPU use, every thread counted (a software GL rasterises on
// threads of its own), over 20 s idling on home, and each frame's own time
// (logic, drawing, present) while the bot plays the longest level.
// Skipped without DISPLAY.
#include "BootedGame.h"
#include "Percentile.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/app/FramePacer.h"
#include "platform/device/Device.h"
#include "platform/render/SceneRenderer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kFrames = 1200;  // 20 s at 60 frames a second

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Paced frames until `frames` have run or `stop` holds; each frame's own time in ms.
struct PacedRun {
    std::vector<double> frameMs;
    double cpuPercent = 0;
    uint64_t drawn = 0;

    template <class Stop>
    void Run(eng::Application& app, int frames, Stop stop) {
        eng::FramePacer pacer;
        const double cpu0 = CpuSeconds(), wall0 = Seconds();
        const uint64_t drawn0 = eng::SceneRenderer::Current()->FramesDrawn();
        for (int i = 0; i < frames && !stop(); ++i) {
            const double t0 = Seconds();
            app.Frame();
            frameMs.push_back((Seconds() - t0) * 1000);
            pacer.Wait(eng::Device::TargetFrameRate());
        }
        cpuPercent = 100 * (CpuSeconds() - cpu0) / (Seconds() - wall0);
        drawn = eng::SceneRenderer::Current()->FramesDrawn() - drawn0;
    }
    void Report(benchmark::State& state) const {
        state.counters["cpu_percent"] = cpuPercent;
        state.counters["frame_p50_ms"] = Percentile(frameMs, 0.5);
        state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
        state.counters["frame_max_ms"] = Percentile(frameMs, 1);
        state.counters["frames"] = static_cast<double>(frameMs.size());
        state.counters["drawn"] = static_cast<double>(drawn);
    }
};

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no DISPLAY: run bench/windowed.sh, which starts a virtual X server");
    return false;
}

void BM_WindowedIdleHome(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    eng::Log::SetQuiet(true);
    PacedRun run;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        if (!game.BootToHome(error, {})) {
            state.SkipWithError(error.c_str());
            return;
        }
        run = {};
        run.Run(*game.app, kFrames, [] { return false; });
        state.SetIterationTime(run.frameMs.empty() ? 0 : Percentile(run.frameMs, 0.5) / 1000);
    }
    run.Report(state);
    state.SetLabel("20 s on home, frames paced; CPU of every thread");
}
BENCHMARK(BM_WindowedIdleHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_WindowedLevelFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    eng::Log::SetQuiet(true);
    const int level = BootedGame::LongestLevel();
    PacedRun run;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        CreateLevel* flow = game.BootWithBot(error, {});
        if (!flow) {
            state.SkipWithError(error.c_str());
            return;
        }
        PlayGameDb().UnlockedLevel = level;
        PlayGameDb().GameLevel = level;
        flow->EnterTheLevel(level);
        // From the first rest of the ball on, as a player sees the level.
        game.Until([] { return GlassBall::instance && GlassBall::instance->inCup; });
        run = {};
        const int wins = flow->wins;
        run.Run(*game.app, kFrames, [&] { return flow->wins != wins; });
        state.SetIterationTime(run.frameMs.empty() ? 0 : Percentile(run.frameMs, 0.5) / 1000);
    }
    run.Report(state);
    state.SetLabel("level " + std::to_string(level + 1) + " played by the bot for 20 s, frames paced, seed " +
                   std::to_string(BootedGame::kSeed));
}
BENCHMARK(BM_WindowedLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
