// The generator's gifts in a run entered by the endless button, on a saved
// best score and gift rate.
#include "endless/BuildInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "support/EndlessEntry.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct GiftRun {
    eng::test::TempDir data;
    std::unique_ptr<eng::test::GameHarness> game;

    GiftRun(int best, float rate, int lastScore = 0) {
        GameDb db = eng::test::PlayedUpTo(1);
        db.endlessHighestScore = best;
        db.endlessGiftRate = rate;
        eng::test::PlaceSavedGame(data.Path(), db);
        GlassBallInfinity::gamePoint = lastScore; // what a previous run in this process left
        game = std::make_unique<eng::test::GameHarness>(data.Path());
        if (!eng::test::EnterEndless(*game) || !BuildInfinity::instance) throw std::runtime_error("no endless run");
    }
    BuildInfinity& builder() { return *BuildInfinity::instance; }
    static PlayerCup* CupOfFloor(BuildInfinity& b, int number) {
        for (auto& c : b.cupList) {
            auto* fd = c && c->Parent() ? c->Parent()->GetComponent<FloorData>() : nullptr;
            if (fd && fd->FloorPoint == number && fd->cupType != 0) return c->GetComponent<PlayerCup>();
        }
        return nullptr;
    }
};
} // namespace

// Best 14 at rate 0.73 schedules one balloon, and the only floor it can go
// to is 3: it stands over floor 3, linked both ways.
TEST(BuildInfinityGifts, ScheduledBalloonStandsOverItsFloor) {
    GiftRun run(14, 0.73f);
    BuildInfinity& b = run.builder();
    PlayerCup* cup = GiftRun::CupOfFloor(b, 3);
    ASSERT_NE(cup, nullptr);
    ASSERT_TRUE(cup->CupSpring) << "floor 3 carries the scheduled balloon";
    Spring* gift = cup->CupSpring->GetComponentInChildren<Spring>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->TheCup.Get(), cup->gameObject());
    EXPECT_NEAR(cup->CupSpring->transform.position().y, cup->gameObject()->Parent()->transform.position().y + 2, 1e-3);
}

// The schedule counts from this run's score, 0, not from the last run's.
TEST(BuildInfinityGifts, ScheduleIgnoresTheLastRunsScore) {
    GiftRun run(60, 0.7f, 50);
    EXPECT_EQ(run.builder().RocketFloorArray.size(), 1u) << "g = 39 from score 0; from 50 it would be none";
    EXPECT_EQ(run.builder().SpringFloorArray.size(), 1u);
}

// No gift inside a boss area: floors well past the first area, none of the
// boss cups carries one.
TEST(BuildInfinityGifts, NoGiftInABossArea) {
    GiftRun run(100, 0.7f);
    BuildInfinity& b = run.builder();
    b.StartRoutine(b.BuildFloors(40));
    run.game->Frames(45);
    int boss = 0;
    for (auto& c : b.cupList) {
        auto* pc = c ? c->GetComponent<PlayerCup>() : nullptr;
        if (!pc || !pc->inBoss) continue;
        ++boss;
        EXPECT_FALSE(pc->CupSpring || pc->CupRocket) << "a gift in a boss area";
    }
    EXPECT_GT(boss, 0) << "a boss area was built";
}
