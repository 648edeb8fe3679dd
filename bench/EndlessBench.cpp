// An endless run brought to a floor by the bot (--autoplay endless), then
// frames timed there: the frame, the live scene objects and the heap at
// floor 5000 should stay within 1.1x of floor 50. Lives are topped up while
// the run climbs, so the bot's misses cost a life and never the run.
// heap_mb is the heap in use in the process: compare the two cases each run
// alone (--benchmark_filter='EndlessFrameAtFloor/50' and '/5000'), as the
// first case leaves the process's caches filled for the second.
#include "core/GameBoot.h"
#include "endless/GlassBallInfinity.h"
#include "platform/app/Application.h"
#include "platform/scene/World.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr uint64_t kSeed = 9;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

void BM_EndlessFrameAtFloor(benchmark::State& state) {
    const int floor = static_cast<int>(state.range(0));
    constexpr int kTimed = 1200;
    std::vector<double> ms;
    size_t objects = 0;
    double heapMb = 0;
    for (auto _ : state) {
        const auto dir = std::filesystem::temp_directory_path() / "tamblo-bench-endless";
        std::filesystem::remove_all(dir);
        std::string error;
        auto options = eng::AppOptions::Parse({"--headless", "--scene", "Game", "--data-dir", dir.string(), "--seed",
                                               std::to_string(kSeed), "--autoplay", "endless"},
                                              error);
        if (!options) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto app = std::make_unique<eng::Application>(std::move(*options), MakeGameHooks());
        if (!app->Boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The climb: at most 10 hours of game time, with lives topped up.
        for (long f = 0; f < 60L * 60 * 60 * 10 && GlassBallInfinity::gamePoint < floor; ++f) {
            if (GlassBallInfinity::instance && GlassBallInfinity::extraLife < 3) GlassBallInfinity::extraLife = 3;
            app->Frame();
        }
        if (GlassBallInfinity::gamePoint < floor) {
            const std::string why = "the bot reached floor " + std::to_string(GlassBallInfinity::gamePoint) + " only";
            state.SkipWithError(why.c_str());
            return;
        }
        ms.clear();
        for (int f = 0; f < kTimed; ++f) {
            if (GlassBallInfinity::extraLife < 3) GlassBallInfinity::extraLife = 3;
            const auto t0 = std::chrono::steady_clock::now();
            app->Frame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        objects = app->world().ObjectCount();
        heapMb = static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
        double sum = 0;
        for (double m : ms) sum += m;
        state.SetIterationTime(sum / kTimed / 1000);
        app.reset();
        std::filesystem::remove_all(dir);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["heap_mb"] = heapMb;
    state.SetLabel("floor " + std::to_string(floor) + ", seed " + std::to_string(kSeed) +
                   ", target: frame, objects and heap at 5000 within 1.1x of 50");
}
BENCHMARK(BM_EndlessFrameAtFloor)->Arg(50)->Arg(5000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
