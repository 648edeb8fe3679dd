// The endless soak: the bot (--autoplay endless) plays 200 runs through the
// input layer, each on a seed of its own, in four games of 50 runs that ctest
// runs side by side. The bot rarely loses, so each run
// has a length drawn from its seed; past it the test, as a careless player,
// taps as soon as the ice cube rests, until the game over. Every 50th run
// plays on to floor 2000 and is left by the menu button. No run may stick,
// and the memory a run typically peaks at must not grow from a game's first
// runs to its last.
#include "core/GameScene.h"
#include "endless/CreateLevelInfinity.h"
#include "bot/AutoPlayer.h"
#include "play/FloorData.h"
#include "endless/GlassBallInfinity.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <cstdio>
#include <vector>

using eng::GameObject;

namespace {
constexpr int kAllRuns = 200;
/// Games playing kAllRuns between them, each in a process of its own.
constexpr int kParts = 4;
constexpr int kRuns = kAllRuns / kParts;
constexpr int kStopAtFloor = 2000;
/// Every this many runs one goes on to kStopAtFloor.
constexpr int kLongRunEvery = 50;
/// Game seconds a run may go without a new floor, a game over or a ride.
constexpr float kStuckSeconds = 120;
/// Runs compared at each end of a game for the heap's peak.
constexpr int kCompared = 20;
static_assert(kAllRuns % kParts == 0 && kRuns % kLongRunEvery == 0 && 2 * kCompared <= kRuns);
const char* kMenu = "/GameScene/View/UICanvas/UIObjects/MenuButton";

size_t HeapInUse() { return mallinfo2().uordblks; }
/// The process's resident memory now, bytes.
size_t Resident() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    return 0;
}
struct Peak {
    size_t heap = 0, resident = 0;
};
} // namespace

class EndlessSoak : public testing::TestWithParam<int> {};

TEST_P(EndlessSoak, FiftyRunsEndAndTheHeapStaysFlat) {
    // Runs are numbered over all the games: seeds and long runs as in one game of 200.
    const int first = GetParam() * kRuns;
    eng::test::GameHarness game({}, {"--autoplay", "endless"});
    std::vector<Peak> peak; // per run
    std::vector<int> scores;
    int stopped = 0;
    const GlassBallInfinity* ball = nullptr;
    int lastPoint = -1, framesStill = 0, careless = 0;
    size_t floorsLeft = 0;
    bool ended = false;
    while (static_cast<int>(scores.size()) < kRuns) {
        game.Frames(1);
        GlassBallInfinity* now = GlassBallInfinity::instance;
        if (now && now != ball) {
            // A new run: its own seed, drawn before its first floors are built.
            ball = now;
            const size_t run = static_cast<size_t>(first) + scores.size();
            eng::Random::Seed(1000 + run);
            careless = (run + 1) % kLongRunEvery == 0 ? kStopAtFloor + 1 : eng::Random::Range(10, 160);
            peak.push_back({});
            lastPoint = -1;
            framesStill = 0;
            ended = false;
        }
        if (!ball || peak.empty()) continue;
        if (eng::Time::frameCount() % 30 == 0) {
            peak.back().heap = std::max(peak.back().heap, HeapInUse());
            peak.back().resident = std::max(peak.back().resident, Resident());
        }
        if (ended) continue;
        auto* flow = CreateLevelInfinity::instance;
        if (GameScene::GameOver && flow && flow->ResultButton && flow->ResultButton->activeInHierarchy()) {
            scores.push_back(GlassBallInfinity::gamePoint);
            if (GameObject* run = CreateLevelInfinity::CurrentLevel.Get())
                floorsLeft = std::max(floorsLeft, run->GetComponentsInChildren<FloorData>(true).size());
            ended = true;
            continue;
        }
        if (GlassBallInfinity::gamePoint >= kStopAtFloor && ball->inCup) {
            scores.push_back(GlassBallInfinity::gamePoint);
            ++stopped;
            ended = true;
            ASSERT_TRUE(game.Press(kMenu)) << "run " << scores.size();
            continue;
        }
        if (GlassBallInfinity::gamePoint >= careless && ball->inCup && ball->canPunch && !GameScene::changing &&
            !GameScene::GameOver) {
            game.Tap({0, 0}); // a shot at any moment
            continue;
        }
        framesStill = GlassBallInfinity::gamePoint == lastPoint ? framesStill + 1 : 0;
        lastPoint = GlassBallInfinity::gamePoint;
        ASSERT_LT(framesStill, static_cast<int>(kStuckSeconds * 60))
            << "run " << scores.size() + 1 << " stuck at floor " << lastPoint << " (inCup " << ball->inCup
            << ", fly " << ball->fly << ")";
    }
    ASSERT_EQ(static_cast<int>(scores.size()), kRuns);
    ASSERT_GE(peak.size(), static_cast<size_t>(kRuns));
    // A window's typical peak, its median: one run's passing spike (seen in
    // a window by chance) is not growth, a leak raises every run's peak.
    auto typical = [&](int from, size_t Peak::*what) {
        std::vector<size_t> peaks;
        // Like with like: the long runs are left out of both ends.
        for (int i = from; i < from + kCompared; ++i)
            if ((first + i + 1) % kLongRunEvery != 0) peaks.push_back(peak[static_cast<size_t>(i)].*what);
        std::nth_element(peaks.begin(), peaks.begin() + peaks.size() / 2, peaks.end());
        return static_cast<double>(peaks[peaks.size() / 2]);
    };
    const double heapFirst = typical(0, &Peak::heap), heapLast = typical(kRuns - kCompared, &Peak::heap);
    const double rssFirst = typical(0, &Peak::resident), rssLast = typical(kRuns - kCompared, &Peak::resident);
    std::printf("[soak] runs %d-%d, %d stopped at floor %d, best %d; at most %zu floors alive at a game over; "
                "typical peak heap %.1f -> %.1f MB, resident %.1f -> %.1f MB\n",
                first + 1, first + kRuns, stopped, kStopAtFloor, *std::max_element(scores.begin(), scores.end()),
                floorsLeft, heapFirst / 1048576, heapLast / 1048576, rssFirst / 1048576, rssLast / 1048576);
    EXPECT_LE(floorsLeft, 12u) << "floors below the screen are cleaned up, rides included";
    EXPECT_LE(heapLast, 1.1 * heapFirst) << "the heap grows from run to run";
    EXPECT_LE(rssLast, 1.1 * rssFirst) << "resident memory grows from run to run";
    auto* bot = game.world().Find("AutoPlayer");
    ASSERT_NE(bot, nullptr);
    EXPECT_GE(bot->GetComponent<AutoPlayer>()->endlessRuns, kRuns - stopped - 1) << "the bot went on from each game over";
}

INSTANTIATE_TEST_SUITE_P(Parts, EndlessSoak, testing::Range(0, kParts));
