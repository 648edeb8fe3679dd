// Drawing one frame of the game's busiest screens at 540x1170 on the
// headless device (our own software renderer, SDL's pixels byte for byte):
// the home screen, a map page, the longest level in play and a level under
// the options board's blur. Each scenario taps its way to the map, enters
// the longest level directly (unlocked for the run), then times only the
// drawing of 120 frames (logic steps between them are not timed), on one
// thread (the default; TAMBLO_DRAW_THREADS is not to be set). Besides p50
// and p99 in ms, two figures that do not depend on the machine's speed:
// overdraw, the pixels the software renderer wrote in a frame over the
// screen's pixels (median frame), and ns_per_px, the drawing time per pixel
// written (all frames).
// Targets: every scene <= 6 ms.
#include "Percentile.h"
#include "core/GameBoot.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/Application.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SoftRender.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr uint64_t kSeed = 20261227;
constexpr int kFrames = 120;
using Status = GameScene::StayInScene;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Owns one headless game on its own folder. The reach functions below drive it by frames and
// input, each building on the one before: home, map, level, options.
class Game {
public:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tamblo-bench-render";
    std::unique_ptr<eng::Application> app;

    bool Boot(std::string& error) {
        // Saved data left by an earlier run could change the start, so the folder is emptied
        // before the app opens it.
        std::filesystem::remove_all(dir);
        eng::Log::SetQuiet(true);
        auto options = eng::AppOptions::Parse({"--headless", "--scene", "Game", "--data-dir", dir.string(), "--seed",
                                               std::to_string(kSeed)},
                                              error);
        if (!options) return false;
        app = std::make_unique<eng::Application>(std::move(*options), MakeGameHooks());
        return app->Boot(error);
    }
    // The app is destroyed before its folder is removed, so anything it writes while closing goes
    // too.
    ~Game() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Down and up land in separate frames, so the game gets a frame with the finger held before
    // the release.
    void Tap() {
        app->ScriptTouch(0, eng::ScriptHost::Touch::Down, {0, 0});
        app->Frame();
        app->ScriptTouch(0, eng::ScriptHost::Touch::Up, {0, 0});
        Frames(1);
    }
    // Null while no scene exists, which fails the screen checks below instead of reading through a
    // null pointer.
    Status status() const { return GameScene::instance ? GameScene::instance->SceneStatus : Status::Null; }
};

// 240 frames are four seconds at 60 a second. Success is read from error, so the caller must pass
// it in empty; the reach functions that follow keep the same rule.
bool ToHome(Game& g, std::string& error) {
    g.Frames(240);
    if (g.status() != Status::Home) error = "not on the home screen";
    return error.empty();
}

bool ToMap(Game& g, std::string& error) {
    if (!ToHome(g, error)) return false;
    g.Tap();
    g.Frames(180);
    if (g.status() != Status::Map) error = "not on the map";
    return error.empty();
}

bool ToLongestLevel(Game& g, std::string& error) {
    if (!ToMap(g, error)) return false;
    int level = 0;
    // The strict comparison keeps the first of several levels with equally many floors.
    for (int i = 0; i < static_cast<int>(Tuner::LevelList.size()); ++i)
        if (Tuner::LevelList[static_cast<size_t>(i)].FloorList.size() >
            Tuner::LevelList[static_cast<size_t>(level)].FloorList.size())
            level = i;
    PlayGameDb().UnlockedLevel = level;
    CreateLevel::instance->EnterTheLevel(level);
    // Waits up to 900 frames, 15 seconds, for the ball to rest in a cup, then 60 more to settle.
    // The ball may leave the cup in that last second, so it is checked again.
    for (int i = 0; i < 900 && !(GlassBall::instance && GlassBall::instance->inCup); ++i) g.Frames(1);
    g.Frames(60);
    if (!GlassBall::instance || !GlassBall::instance->inCup) error = "the ball never came to rest";
    return error.empty();
}

bool ToOptionsOverLevel(Game& g, std::string& error) {
    if (!ToLongestLevel(g, error)) return false;
    // Going back during play brings up the options board, and 120 frames give it two seconds to
    // open.
    g.app->ScriptBack();
    g.Frames(120);
    if (g.status() != Status::OptionBoard) error = "the options board is not open";
    return error.empty();
}

void BM_RenderFrame(benchmark::State& state, bool (*reach)(Game&, std::string&)) {
    Game game;
    std::string error;
    if (!game.Boot(error) || !reach(game, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::SceneRenderer* renderer = eng::SceneRenderer::Current();
    const auto screen = renderer->Device().ScreenSize();
    const double screenPixels = static_cast<double>(screen.w) * screen.h;
    std::vector<double> times, overdraw;
    double allMs = 0, allPixels = 0;
    for (auto _ : state) {
        game.app->Frame();
        const uint64_t written = eng::SoftRender::PixelsWritten();
        auto t0 = std::chrono::steady_clock::now();
        renderer->Draw(game.app->world());
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        const double pixels = static_cast<double>(eng::SoftRender::PixelsWritten() - written);
        times.push_back(ms);
        overdraw.push_back(pixels / screenPixels);
        allMs += ms;
        allPixels += pixels;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["p50_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
    state.counters["overdraw"] = Percentile(overdraw, 0.5);
    state.counters["ns_per_px"] = allPixels > 0 ? allMs * 1e6 / allPixels : 0;
    state.counters["sprite_MiB"] = static_cast<double>(renderer->Sprites().BytesUsed()) / (1 << 20);
    state.counters["font_MiB"] = static_cast<double>(renderer->Fonts().BytesUsed()) / (1 << 20);
    state.counters["stretched_MiB"] = static_cast<double>(renderer->Device().Stretched().BytesUsed()) / (1 << 20);
    state.SetLabel("540x1170 software, one thread, seed " + std::to_string(kSeed) + ", target <= 6 ms");
}

// UseManualTime makes the library take the times set in the loop. With 120 samples p99 is 0.99 *
// 119 + 0.5 = 118.31, so index 118, the second slowest.
BENCHMARK_CAPTURE(BM_RenderFrame, Home, &ToHome)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_RenderFrame, Map, &ToMap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_RenderFrame, Level75, &ToLongestLevel)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_RenderFrame, OptionsOverLevel, &ToOptionsOverLevel)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kFrames);

} // namespace
