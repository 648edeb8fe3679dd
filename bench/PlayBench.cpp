// Level play. One physics-and-logic frame of the longest level (31 floors)
// with the ball at rest and every cup sweeping: target <= 0.25 ms. And the
// bot playing all 90 levels headless on the fixed clock: target < 60 s of CPU.
#include "core/GameBoot.h"
#include "core/GameMgr.h"
#include "core/GameScene.h"
#include "core/HomeScene.h"
#include "levels/Tuner.h"
#include "play/AutoPlayer.h"
#include "play/CreateLevel.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "platform/Random.h"
#include "platform/app/Application.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr uint64_t kSeed = 20240601;

/// The game booted headless on a fresh folder with the level flow up and the home view away.
struct BootedGame {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tamblo-bench-play";
    std::unique_ptr<eng::Application> app;

    bool Boot(std::string& error) {
        std::filesystem::remove_all(dir);
        auto options = eng::AppOptions::Parse({"--headless", "--scene", "Game", "--data-dir", dir.string()}, error);
        if (!options) return false;
        app = std::make_unique<eng::Application>(std::move(*options), MakeGameHooks());
        if (!app->Boot(error)) return false;
        eng::Random::Seed(kSeed);
        if (GameMgr* mgr = Singleton<GameMgr>::Existing())
            if (HomeScene* home = mgr->TheHomeScene ? mgr->TheHomeScene->GetComponent<HomeScene>() : nullptr)
                home->SetViewActive(false);
        if (eng::GameObject* panel = app->world().Find("/NoBlurCanvus/Home")) panel->SetActive(false);
        if (GameScene::instance) GameScene::instance->SceneStatus = GameScene::StayInScene::Game;
        eng::GameObject* point = app->world().Find("/CreateLevelPoint");
        if (!point) {
            error = "no /CreateLevelPoint";
            return false;
        }
        point->SetActive(true);
        return CreateLevel::instance != nullptr;
    }
    ~BootedGame() {
        app.reset();
        std::filesystem::remove_all(dir);
    }
};

int LongestLevel() {
    Tuner::BuildLevelTable();
    int best = 0;
    for (int i = 0; i < static_cast<int>(Tuner::LevelList.size()); ++i)
        if (Tuner::LevelList[static_cast<size_t>(i)].FloorList.size() >
            Tuner::LevelList[static_cast<size_t>(best)].FloorList.size())
            best = i;
    return best;
}

void BM_LongestLevelFrame(benchmark::State& state) {
    BootedGame game;
    std::string error;
    if (!game.Boot(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int level = LongestLevel();
    PlayGameDb().UnlockedLevel = level;
    PlayGameDb().GameLevel = level;
    CreateLevel::instance->EnterTheLevel(level);
    for (int i = 0; i < 600 && !(GlassBall::instance && GlassBall::instance->inCup); ++i) game.app->Frame();
    if (!GlassBall::instance || !GlassBall::instance->inCup) {
        state.SkipWithError("the ball never came to rest in the start cup");
        return;
    }
    for (auto _ : state) game.app->Frame();
    state.SetLabel("level " + std::to_string(level + 1) + ", " +
                   std::to_string(Tuner::LevelList[static_cast<size_t>(level)].FloorList.size()) +
                   " floors, seed " + std::to_string(kSeed) + ", target <= 0.25 ms/frame");
}
BENCHMARK(BM_LongestLevelFrame)->Unit(benchmark::kMillisecond);

void BM_AutoplayAllLevels(benchmark::State& state) {
    constexpr int kMaxTries = 40;
    int won = 0;
    long frames = 0;
    for (auto _ : state) {
        BootedGame game;
        std::string error;
        if (!game.Boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        CreateLevel* flow = CreateLevel::instance;
        flow->gameObject()->AddComponent<AutoPlayer>();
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
