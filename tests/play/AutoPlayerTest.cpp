// The bot plays real levels in the booted game, headless on the fixed clock.
#include "play/AutoPlayer.h"

#include "PlayScene.h"
#include "levels/Tuner.h"
#include "play/CreateLevel.h"
#include "play/GlassBall.h"
#include "play/PlayDb.h"
#include "platform/Random.h"
#include "platform/scene/SceneLoader.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

struct BotRun {
    eng::test::GameHarness game;
    AutoPlayer* bot = nullptr;
    BotRun() {
        eng::Random::Seed(20240601);
        bot = play::test::FlowOf(game)->AddComponent<AutoPlayer>();
    }
    int m_wins = 0;
    int winsAtStart(int) const { return m_wins; }
    /// Frames until the level index moves past `level` or the budget is spent; tries used.
    int PlayUntilPast(int level, int maxTries) {
        CreateLevel* f = CreateLevel::instance;
        int startTries = f->tries;
        // A try the bot cannot finish (it never sees a shot) is cut off after 40 s.
        long frames = 0, tryFrames = 0;
        int lastTries = f->tries;
        while (PlayGameDb().GameLevel <= level && f->wins == winsAtStart(level) && f->tries - startTries <= maxTries) {
            game.Frames(1);
            ++frames;
            if (f->tries != lastTries) {
                lastTries = f->tries;
                tryFrames = 0;
            } else if (++tryFrames > 60 * 40) {
                f->EnterTheLevel(level);
                tryFrames = 0;
            }
        }
        m_wins = f->wins;
        return f->tries - startTries;
    }
};

} // namespace

TEST(AutoPlayer, WinsTheFirstLevels) {
    BotRun run;
    PlayGameDb().UnlockedLevel = 0;
    for (int level = 0; level < 3; ++level) {
        int tries = run.PlayUntilPast(level, 30);
        EXPECT_LE(tries, 30) << "level " << level + 1;
    }
}

// Every level can be won by timing: the bot, on a fixed seed, wins each level of a map within a
// bounded number of tries. One case per map so the maps run side by side.
class AutoPlayerMap : public testing::TestWithParam<int> {};

TEST_P(AutoPlayerMap, WinsEveryLevel) {
    constexpr int kMaxTries = 40;
    const int map = GetParam();
    const int first = map == 0 ? 0 : Tuner::DefaultBossPlace[static_cast<size_t>(map - 1)] + 1;
    const int last = Tuner::DefaultBossPlace[static_cast<size_t>(map)];
    BotRun run;
    for (int level = first; level <= last; ++level) {
        PlayGameDb().UnlockedLevel = level;
        CreateLevel::instance->EnterTheLevel(level);
        int tries = run.PlayUntilPast(level, kMaxTries);
        EXPECT_LE(tries, kMaxTries) << "level " << level + 1 << " not won";
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, AutoPlayerMap, testing::Range(0, Tuner::MapCount),
                         [](const testing::TestParamInfo<int>& i) { return "Map" + std::to_string(i.param + 1); });
