// Start-up as a player meets it: each iteration is a fresh process on a
// fresh data folder (exec, SDL, the scene load, the first frame, logic only
// or drawn), and the first 600 frames of a headless run from the splash,
// where a frame over 16.7 ms would be a dropped frame on a 60 Hz screen. The
// bot's drawn run through the first levels, frame by frame. And the memory
// of a long session: ten minutes of the bot playing, every frame drawn.
#include "ColdStart.h"
#include "Percentile.h"
#include "core/GameBoot.h"
#include "platform/Log.h"
#include "platform/app/Application.h"
#include "platform/render/SceneRenderer.h"
#include "play/PlayDb.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

extern char** environ;

namespace ColdStart {
namespace {

double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

int RunChild(int argc, char** argv) {
    if (argc < 6) return 2;
    const int fd = std::atoi(argv[2]);
    const std::string dir = argv[3], scene = argv[4];
    const int frames = std::max(1, std::atoi(argv[5]));
    eng::Log::SetQuiet(true);
    std::vector<std::string> args = {"--headless", "--data-dir", dir};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    int untilLevel = 0;
    std::string firstPng;
    for (int i = 6; i < argc; ++i) {
        if (std::string_view(argv[i]) == kUntilLevelFlag && i + 1 < argc) untilLevel = std::atoi(argv[++i]);
        else if (std::string_view(argv[i]) == kFirstFramePngFlag && i + 1 < argc) firstPng = argv[++i];
        else args.emplace_back(argv[i]);
    }
    std::string error;
    auto options = eng::AppOptions::Parse(args, error);
    if (!options) return 3;
    // Never torn down: the child ends with _exit once it has reported.
    auto* app = new eng::Application(std::move(*options), MakeGameHooks());
    if (!app->Boot(error)) return 4;
    std::vector<double> frameMs;
    double firstEnd = 0;
    for (int i = 0; i < frames; ++i) {
        const double t0 = NowMs();
        app->Frame();
        const double t1 = NowMs();
        if (i == 0) firstEnd = t1;
        // The screen as the first frame left it, not drawn again.
        if (i == 0 && !firstPng.empty() && eng::SceneRenderer::Current())
            eng::SceneRenderer::Current()->Device().SavePng(firstPng);
        frameMs.push_back(t1 - t0);
        if (untilLevel > 0 && PlayGameDb().GameLevel >= untilLevel) break;
    }
    const auto count = static_cast<uint32_t>(frameMs.size());
    bool ok = WriteAll(fd, &firstEnd, sizeof firstEnd) && WriteAll(fd, &count, sizeof count) &&
              WriteAll(fd, frameMs.data(), frameMs.size() * sizeof(double));
    ::close(fd);
    std::fflush(nullptr);
    ::_exit(ok ? 0 : 5);
}

bool Spawn(const std::string& scene, int frames, Report& report, double& spawnedAtMs, std::string& error,
           const std::vector<std::string>& extra, long* peakRssKiB) {
    char pattern[] = "/tmp/tamblo-bench-cold-XXXXXX";
    if (!::mkdtemp(pattern)) {
        error = "no temporary folder";
        return false;
    }
    const std::string dir = pattern;
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "no pipe";
        return false;
    }
    const std::string fd = std::to_string(fds[1]), count = std::to_string(frames);
    std::vector<std::string> args = {"/proc/self/exe", kChildFlag, fd, dir, scene, count};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    spawnedAtMs = NowMs();
    const int spawned = ::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
    ::close(fds[1]);
    std::vector<char> bytes;
    char buf[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    if (spawned == 0) ::wait4(pid, &status, 0, &usage);
    if (peakRssKiB) *peakRssKiB = usage.ru_maxrss;
    std::filesystem::remove_all(dir);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the child failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
        return false;
    }
    uint32_t n = 0;
    if (bytes.size() < sizeof(double) + sizeof n) {
        error = "the child reported nothing";
        return false;
    }
    std::memcpy(&report.firstFrameEndMs, bytes.data(), sizeof(double));
    std::memcpy(&n, bytes.data() + sizeof(double), sizeof n);
    if (bytes.size() != sizeof(double) + sizeof n + n * sizeof(double)) {
        error = "the child's report is cut short";
        return false;
    }
    report.frameMs.resize(n);
    std::memcpy(report.frameMs.data(), bytes.data() + sizeof(double) + sizeof n, n * sizeof(double));
    return true;
}

} // namespace ColdStart

namespace {

// Exec to the end of the first frame of the game scene (the splash's own
// waits skipped), in a fresh process each iteration; `drawn` draws it (and
// every frame), as a player's screen does, else the frame is logic only.
void BootToFirstFrame(benchmark::State& state, bool drawn, const char* target) {
    std::vector<double> all;
    for (auto _ : state) {
        ColdStart::Report report;
        double spawnedAt = 0;
        std::string error;
        const std::vector<std::string> extra = drawn ? std::vector<std::string>{"--render"} : std::vector<std::string>{};
        if (!ColdStart::Spawn("Game", 1, report, spawnedAt, error, extra)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double ms = report.firstFrameEndMs - spawnedAt;
        all.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    state.counters["min_ms"] = Percentile(all, 0);
    state.counters["p50_ms"] = Percentile(all, 0.5);
    state.counters["max_ms"] = Percentile(all, 1);
    state.SetLabel(std::string("fresh process per iteration, target ") + target);
}
void BM_LogicBootToFirstGameFrame(benchmark::State& state) { BootToFirstFrame(state, false, "<= 50 ms"); }
BENCHMARK(BM_LogicBootToFirstGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
void BM_BootToFirstDrawnFrame(benchmark::State& state) { BootToFirstFrame(state, true, "<= 40 ms"); }
BENCHMARK(BM_BootToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The first 600 frames of a headless run from the splash, logic only (no
// frame is drawn), each in a fresh process: the slowest frame and the tail.
void BM_LogicFirst600Frames(benchmark::State& state) {
    constexpr int kFrames = 600;
    std::vector<double> all;
    double worst = 0;
    int over = 0;
    for (auto _ : state) {
        ColdStart::Report report;
        double spawnedAt = 0;
        std::string error;
        if (!ColdStart::Spawn("", kFrames, report, spawnedAt, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double sum = 0;
        for (double ms : report.frameMs) {
            sum += ms;
            worst = std::max(worst, ms);
            over += ms > 1000.0 / 60;
            all.push_back(ms);
        }
        state.SetIterationTime(sum / kFrames / 1000);
    }
    state.counters["p50_ms"] = Percentile(all, 0.5);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["max_ms"] = worst;
    state.counters["frames_over_16_7ms"] = benchmark::Counter(over, benchmark::Counter::kAvgIterations);
    state.SetLabel("mean ms/frame; fresh process per iteration, target: no frame > 16.7 ms");
}
BENCHMARK(BM_LogicFirst600Frames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The bot playing from the splash with every frame drawn, as a player's
// screen shows it, until Arg levels are unlocked: the first opening of each
// panel, the map's page changes, level entries, a map pass and its postcard.
// A frame over 16.7 ms is one a 60 Hz screen drops.
void BM_DrawnFrames(benchmark::State& state) {
    const std::string levels = std::to_string(state.range(0));
    std::vector<double> all;
    for (auto _ : state) {
        ColdStart::Report report;
        double spawnedAt = 0;
        std::string error;
        // At most an hour of game time.
        if (!ColdStart::Spawn("", 60 * 60 * 60, report, spawnedAt, error,
                              {"--render", "--autoplay", "--seed", "7", ColdStart::kUntilLevelFlag, levels})) {
            state.SkipWithError(error.c_str());
            return;
        }
        double sum = 0;
        for (double ms : report.frameMs) sum += ms;
        all.insert(all.end(), report.frameMs.begin(), report.frameMs.end());
        state.SetIterationTime(sum / static_cast<double>(std::max<size_t>(1, report.frameMs.size())) / 1000);
    }
    const auto over = std::count_if(all.begin(), all.end(), [](double ms) { return ms > 1000.0 / 60; });
    state.counters["over_16ms"] = benchmark::Counter(static_cast<double>(over), benchmark::Counter::kAvgIterations);
    state.counters["worst_ms"] = Percentile(all, 1);
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["p50_ms"] = Percentile(all, 0.5);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(all.size()), benchmark::Counter::kAvgIterations);
    state.SetLabel("mean ms/frame, " + levels + " levels from the splash, seed 7, target: no frame > 16.7 ms");
}
// 12 levels hold a map pass; 90 are the whole game (minutes).
BENCHMARK(BM_DrawnFrames)->Arg(12)->Arg(90)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Peak resident memory of ten minutes of play (36000 frames on the fixed
// clock) with every frame drawn, the bot playing from the splash on.
void BM_DrawnAutoplayPeakRss(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    long peak = 0;
    std::vector<double> all;
    for (auto _ : state) {
        ColdStart::Report report;
        double spawnedAt = 0;
        std::string error;
        if (!ColdStart::Spawn("", frames, report, spawnedAt, error, {"--render", "--autoplay", "--seed", "7"}, &peak)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double sum = 0;
        for (double ms : report.frameMs) sum += ms;
        all = report.frameMs;
        state.SetIterationTime(sum / frames / 1000);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) * 1024 / 1e6;
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.SetLabel("mean ms/frame, seed 7, target peak RSS <= 80 MB");
}
BENCHMARK(BM_DrawnAutoplayPeakRss)->Arg(36000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
