// The bot plays real levels in the booted game, headless on the fixed clock.
#include "play/AutoPlayer.h"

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
        eng::GameObject* flow = eng::SceneLoader::Instantiate(game.world(), eng::TemplateRef{"templates/LevelFlow"});
        if (!flow) throw std::runtime_error("no level flow template");
        bot = flow->AddComponent<AutoPlayer>();
    }
    /// Frames until the level index moves past `level` or the budget is spent; tries used.
    int PlayUntilPast(int level, int maxTries) {
        CreateLevel* f = CreateLevel::instance;
        int startTries = f->tries;
        while (PlayGameDb().GameLevel <= level && f->tries - startTries <= maxTries) game.Frames(1);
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
