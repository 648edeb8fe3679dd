// Start-up: from a new application to the first frame of the game scene,
// without the splash's own waits (the game scene is loaded straight away).
#include "core/GameBoot.h"
#include "platform/app/Application.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BM_BootToFirstGameFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "tamblo-bench-startup";
    std::filesystem::remove_all(dir);
    for (auto _ : state) {
        {
            std::string error;
            auto options =
                eng::AppOptions::Parse({"--headless", "--scene", "Game", "--data-dir", dir.string()}, error);
            eng::Application app(std::move(*options), MakeGameHooks());
            if (!app.Boot(error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            app.Frame();
            state.PauseTiming(); // shutting down is not start-up
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.SetLabel("target <= 150 ms");
}
BENCHMARK(BM_BootToFirstGameFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
