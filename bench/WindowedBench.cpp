// The game in a window as a player's machine runs it: frames held to the
// game's rate by the application's pacer, on the renderer the game picks for
// the X server DISPLAY names (bench/windowed.sh starts a virtual one;
// TAMBLO_RENDERER=own|sdl forces one). Reports the process's CPU use, every
// thread counted (a software GL rasterises on threads of its own), its
// resident memory and threads, over 20 s idling on home, the map and the
// options board, and each frame's own time (logic, drawing, present) while
// the bot plays the longest level. The argument picks the window: 450x975,
// the largest first window, or 319x691, a 1366x768 screen's. Run each in a
// process of its own for its memory (windowed.sh does). Skipped without DISPLAY.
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
#include <fstream>
#include <string>

namespace {

constexpr int kFrames = 1200;  // 20 s at 60 frames a second

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

/// A line "Key:  value kB" of /proc/self/status, as a number; 0 when absent.
double ProcStatus(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return 0;
}

const char* const kSizes[] = {"450x975", "319x691"};

std::vector<std::string> WindowOptions(const benchmark::State& state) {
    return {"--size", kSizes[state.range(0)]};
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
        rssMiB = ProcStatus("VmRSS") / 1024;
        threads = ProcStatus("Threads");
    }
    double rssMiB = 0;
    double threads = 0;
    void Report(benchmark::State& state) const {
        state.counters["cpu_percent"] = cpuPercent;
        state.counters["frame_p50_ms"] = Percentile(frameMs, 0.5);
        state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
        state.counters["frame_max_ms"] = Percentile(frameMs, 1);
        state.counters["frames"] = static_cast<double>(frameMs.size());
        state.counters["drawn"] = static_cast<double>(drawn);
        state.counters["rss_MiB"] = rssMiB;
        state.counters["threads"] = threads;
    }
};

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no DISPLAY: run bench/windowed.sh, which starts a virtual X server");
    return false;
}

/// Boots to home in a window and brings up what `open` opens; false (skipped) on failure.
template <class Open>
void IdleOn(benchmark::State& state, const char* what, Open open) {
    if (!HaveDisplay(state)) return;
    eng::Log::SetQuiet(true);
    PacedRun run;
    std::string renderer;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        if (!game.BootToHome(error, WindowOptions(state)) || !open(game, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer = eng::SceneRenderer::Current()->Device().RendererName();
        run = {};
        run.Run(*game.app, kFrames, [] { return false; });
        state.SetIterationTime(run.frameMs.empty() ? 0 : Percentile(run.frameMs, 0.5) / 1000);
    }
    run.Report(state);
    state.SetLabel(std::string("20 s on ") + what + " at " + kSizes[state.range(0)] + ", frames paced, " + renderer);
}

/// A player's press of the button at `path`, and its screen settled.
bool Press(BootedGame& game, const char* path, GameScene::StayInScene until, std::string& error) {
    eng::Vec2 at;
    if (!game.app->ScriptAim(path, at, error)) return false;
    game.app->ScriptTouch(0, eng::ScriptHost::Touch::Down, at);
    game.app->Frame();
    game.app->ScriptTouch(0, eng::ScriptHost::Touch::Up, at);
    static GameScene::StayInScene s_until;
    s_until = until;
    if (game.Until([] { return BootedGame::Now() == s_until && !GameScene::changing; })) return true;
    error = std::string("pressing ") + path + " never settled";
    return false;
}

void BM_WindowedIdleHome(benchmark::State& state) {
    IdleOn(state, "home", [](BootedGame&, std::string&) { return true; });
}
BENCHMARK(BM_WindowedIdleHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->DenseRange(0, 1);

void BM_WindowedIdleMap(benchmark::State& state) {
    IdleOn(state, "the map", [](BootedGame& game, std::string& error) {
        game.app->ScriptTouch(0, eng::ScriptHost::Touch::Down, {0, 0});
        game.app->Frame();
        game.app->ScriptTouch(0, eng::ScriptHost::Touch::Up, {0, 0});
        if (game.Until([] { return BootedGame::Now() == GameScene::StayInScene::Map && !GameScene::changing; }))
            return true;
        error = "the map never settled";
        return false;
    });
}
BENCHMARK(BM_WindowedIdleMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->DenseRange(0, 1);

void BM_WindowedIdleOptions(benchmark::State& state) {
    IdleOn(state, "the options board", [](BootedGame& game, std::string& error) {
        return Press(game, "/NoBlurCanvus/Home/BlandButton/OptionButton", GameScene::StayInScene::OptionBoard, error);
    });
}
BENCHMARK(BM_WindowedIdleOptions)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->DenseRange(0, 1);

void BM_WindowedLevelFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    eng::Log::SetQuiet(true);
    const int level = BootedGame::LongestLevel();
    PacedRun run;
    std::string renderer;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        CreateLevel* flow = game.BootWithBot(error, WindowOptions(state));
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
        renderer = eng::SceneRenderer::Current()->Device().RendererName();
    }
    run.Report(state);
    state.SetLabel("level " + std::to_string(level + 1) + " played by the bot for 20 s at " + kSizes[state.range(0)] +
                   ", frames paced, seed " + std::to_string(BootedGame::kSeed) + ", " + renderer);
}
BENCHMARK(BM_WindowedLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->DenseRange(0, 1);

} // namespace
