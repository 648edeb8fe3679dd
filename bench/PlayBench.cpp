// Level play. The longest level (31 floors) played to its top, each
// physics-and-logic frame timed: target p99 <= 0.25 ms. And the bot playing
// all 90 levels headless on the fixed clock: target < 60 s of CPU.
#include "BootedGame.h"
#include "Percentile.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "platform/render/SceneRenderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr uint64_t kSeed = BootedGame::kSeed;

// The longest level played to its top by the bot, logic only: every floor is
// built and passed as a player meets them. Each frame is timed alone and
// filed under the floor the ball rests on, so the top floors can be held
// against the first. Arg 1 draws a frame between steps (not timed), as a
// player's machine does.
void BM_LongestLevelFrame(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    const int level = BootedGame::LongestLevel();
    const int floors = static_cast<int>(Tuner::LevelList[static_cast<size_t>(level)].FloorList.size());
    constexpr int kEnds = 3;  // floors at each end compared
    std::vector<double> all, first, top;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        CreateLevel* flow = game.BootWithBot(error);
        if (!flow) {
            state.SkipWithError(error.c_str());
            return;
        }
        PlayGameDb().UnlockedLevel = level;
        PlayGameDb().GameLevel = level;
        flow->EnterTheLevel(level);
        const int wins = flow->wins;
        for (long f = 0; f < 60L * 60 * 20 && flow->wins == wins; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            game.app->Frame();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (drawn) eng::SceneRenderer::Current()->Draw(game.app->world());
            all.push_back(ms);
            if (!GlassBall::instance || !GlassBall::instance->inCup) continue;
            const int climbed = floors - 1 - GlassBall::nowCupNumber;
            if (climbed < kEnds) first.push_back(ms);
            else if (climbed >= floors - 1 - kEnds) top.push_back(ms);
        }
        double sum = 0;
        for (double ms : all) sum += ms;
        state.SetIterationTime(sum / static_cast<double>(std::max<size_t>(1, all.size())) / 1000);
        if (flow->wins == wins) {
            state.SkipWithError("the bot did not reach the top");
            return;
        }
    }
    const double p50 = Percentile(all, 0.5);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = Percentile(all, 0.99);
    state.counters["max_ms"] = Percentile(all, 1);
    state.counters["first_floors_p50_ms"] = Percentile(first, 0.5);
    state.counters["top_floors_p50_ms"] = Percentile(top, 0.5);
    state.counters["top_over_first"] = Percentile(top, 0.5) / std::max(1e-9, Percentile(first, 0.5));
    state.counters["frames"] = static_cast<double>(all.size());
    state.SetLabel("level " + std::to_string(level + 1) + ", " + std::to_string(floors) + " floors" +
                   (drawn ? ", drawn between steps" : "") + ", seed " + std::to_string(kSeed) +
                   ", target p99 <= 0.25 ms, top/first <= 1.3");
}
BENCHMARK(BM_LongestLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_AutoplayAllLevels(benchmark::State& state) {
    constexpr int kMaxTries = 40;
    int won = 0;
    long frames = 0;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        CreateLevel* flow = game.BootWithBot(error);
        if (!flow) {
            state.SkipWithError(error.c_str());
            return;
        }
        won = 0;
        for (int level = 0; level < Tuner::LevelCount; ++level) {
            PlayGameDb().UnlockedLevel = level;
            flow->EnterTheLevel(level);
            int startTries = flow->tries, startWins = flow->wins;
            long tryFrames = 0;
            int lastTries = flow->tries;
            while (flow->wins == startWins && flow->tries - startTries <= kMaxTries) {
                game.app->Frame();
                ++frames;
                if (flow->tries != lastTries) {
                    lastTries = flow->tries;
                    tryFrames = 0;
                } else if (++tryFrames > 60 * 40) {
                    flow->EnterTheLevel(level);
                    tryFrames = 0;
                }
            }
            if (flow->wins > startWins) ++won;
        }
    }
    state.counters["levels_won"] = won;
    state.counters["frames"] = static_cast<double>(frames);
    state.SetLabel("90 levels, seed " + std::to_string(kSeed) + ", target < 60 s CPU");
}
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
