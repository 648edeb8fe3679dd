// The model store on a real SQLite file in a temporary folder: reading every
// record back from its stored text, saving every record, and the whole write
// of an application pause, with a saved game of 90 level records and 300
// attempts (weeks of play) and one of 2000 attempts. The pause write should stay
// at or below 5 ms for the first.
#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzStats/TzStats.h"
#include "core/GameMgr.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/scene/World.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Sets up the store, its preferences file and the world for one run. Much of what it touches is
// process-wide, and the library may call a benchmark function several times, so the constructor
// resets that state and the destructor lets go of it again.
class StoreRig {
public:
    StoreRig(uint64_t seed, int attempts) {
        eng::Random::Seed(seed);
        std::printf("ModelStoreBench seed %llu\n", static_cast<unsigned long long>(seed));
        std::string pattern = (std::filesystem::temp_directory_path() / "tamblo-bench-XXXXXX").string();
        // mkdtemp writes the real folder name over the X's in pattern, so pattern is taken as the
        // folder only once it has succeeded.
        if (::mkdtemp(pattern.data())) m_dir = pattern;
        eng::Files::SetPersistentDataPath(m_dir);
        eng::Log::SetQuiet(true);
        m_prefs = std::make_unique<eng::Prefs>(eng::PrefsDef{.file = m_dir / eng::Prefs::FileName});
        TzDatastore::UsePrefs(m_prefs.get());
        TzKey::ResetToDefaults();
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        m_world = std::make_unique<eng::World>();
        Singleton<TechMgr>::Instance()->Init();
        // Filled after Init, through the same store the benchmarks use. This and the two steps
        // below come before any timing.
        Fill(store()->GameDb(), attempts);
        m_world->Step(1.f / 60.f);
        m_world->Step(1.f / 60.f);
    }
    // The world goes first, while the preferences still exist. The datastore then drops its raw
    // pointer before the Prefs object behind it is destroyed, and the folder goes last.
    ~StoreRig() {
        m_world.reset();
        TzDatastore::UsePrefs(nullptr);
        m_prefs.reset();
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TzDatastore* store() const { return TechMgr::Datastore(); }

private:
    static void Fill(GameDb& db, int attempts) {
        db.preGame = false;
        db.BuildAnalyticsList();
        for (auto& l : db.levelList) l.timeSpentFirstPass = eng::Random::Range(0.f, 300.f);
        for (int i = 0; i < attempts; ++i)
            db.retrySessionList.push_back({.retryNumber = i, .levelNumber = eng::Random::Range(0, 90),
                                           .reachFloorNumber = eng::Random::Range(0, 12), .reachCupTop = "Basic",
                                           .reachCupBottom = "Tilt", .isFail = true, .speed = 0.25f});
        // One endless run for every seven attempts, rounded down: 300 attempts give 42, 2000 give
        // 285.
        for (int i = 0; i < attempts / 7; ++i)
            db.endlessRetrySessionList.push_back({.score = eng::Random::Range(0, 400), .giftRate = 0.7f,
                                                  .reachCupTop = "Basic", .reachCupBottom = "FastWheel"});
    }

    std::filesystem::path m_dir;
    std::unique_ptr<eng::Prefs> m_prefs;
    std::unique_ptr<eng::World> m_world;
};

void BM_LoadEveryRecord(benchmark::State& state) {
    StoreRig rig(20261227, static_cast<int>(state.range(0)));
    rig.store()->SaveAllModelsToDisk();
    // The texts are made once from the models in memory, so the loop times parsing and building
    // the records and not reading the file.
    std::string gameText = ModelToJson(rig.store()->GameDb()).dump();
    std::string statsText = ModelToJson(*TechMgr::Stats()->db()).dump();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ModelFromJsonText<GameDb>(gameText));
        benchmark::DoNotOptimize(ModelFromJsonText<TzStatsDb>(statsText));
    }
}

void BM_SaveEveryRecord(benchmark::State& state) {
    StoreRig rig(20261227, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The counter changes so that each save has a game record that differs from the last one.
        rig.store()->GameDb().clickFB++;
        rig.store()->SaveAllModelsToDisk();
    }
}

// Each pause timed alone: a rare slow write (a checkpoint, a sync) is what a
// player feels, so the tail is reported beside the median.
void BM_PauseWrite(benchmark::State& state) {
    StoreRig rig(20261227, static_cast<int>(state.range(0)));
    TechMgr* host = Singleton<TechMgr>::Instance();
    std::vector<double> times;
    for (auto _ : state) {
        rig.store()->GameDb().clickTapToStart++;
        const auto t0 = std::chrono::steady_clock::now();
        // Only the pause is timed. The resume below comes after the clock has been read and keeps
        // pauses and resumes paired.
        host->OnApplicationPause(true);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        times.push_back(s * 1000);
        host->OnApplicationPause(false);
    }
    std::sort(times.begin(), times.end());
    // Nearest rank, so the times must be sorted first. With 1000 of them p = 0.99 gives 0.99 * 999
    // + 0.5 = 989.51, so index 989, which leaves ten pauses ranked above it; p = 1 gives 999, the
    // slowest.
    auto at = [&](double p) { return times[std::min(times.size() - 1, static_cast<size_t>(p * (times.size() - 1) + 0.5))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = at(1);
    state.SetLabel("seed 20261227, target p99 <= 5 ms");
}

} // namespace

BENCHMARK(BM_LoadEveryRecord)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEveryRecord)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PauseWrite)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1000);

namespace {
// Times turning the game record into text with no write, so it can be set against
// BM_SaveEveryRecord to see how much of a save is serialising.
void BM_GameDbToText(benchmark::State& state) {
    StoreRig rig(20261227, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ModelToJsonText(rig.store()->GameDb()));
}
} // namespace
BENCHMARK(BM_GameDbToText)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);
