/*
 * Checks where a gift is put on an endless floor, and how gift and cup are linked. The fixture
 * builds a small world with a generator, one basic floor and its cup, then hands them to
 * GiftPlacer as a GiftFloor. Random draws are scripted before the call, so the expected place can
 * be worked out with FreeX from the same number. Other tests use seeded draws to check the limits,
 * go through the schedule with GiftStep, or give templates that cannot yield a gift.
 */
#include "endless/GiftPlacer.h"

#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "levels/Tuner.h"
#include "play/FloorData.h"
#include "play/PlayerCup.h"
#include "platform/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/World.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using eng::Random;

namespace {
// A world object with the generator and one basic floor in it, as the
// generator has them when it reaches a floor's gift step.
struct PlacerFixture {
    eng::test::GameHarness game;
    eng::GameObject* world = nullptr;
    eng::GameObject* generator = nullptr;
    eng::GameObject* cup = nullptr;

    PlacerFixture() {
        eng::World& w = game.world();
        world = w.CreateObject("EndlessWorld");
        generator = w.CreateObject("Generator", world);
        // Same height as the floor but a different depth, so the z check can tell the generator's
        // 0.5 from the floor's 0.
        generator->transform.localPosition = {0, 7.4f, 0.5f};
        eng::GameObject* floor = eng::SceneLoader::Instantiate(w, eng::TemplateRef{"templates/floors/Basic"}, world);
        floor->transform.localPosition = {0, 7.4f, 0};
        cup = floor->GetComponent<FloorData>()->Cup.Get();
        w.CreateObject("Other", world); // the gift still goes last
    }
    // The script is shared by the whole program. Clearing it here keeps unused draws out of the
    // next fixture, even when an ASSERT leaves the test early.
    ~PlacerFixture() { Random::ClearScript(); }
    GiftFloor Floor(bool landing = false, float ballX = 0) {
        return {.generator = generator, .cup = cup, .rocket = {"templates/gifts/Rocket"},
                .spring = {"templates/gifts/Spring"}, .rideLanding = landing, .ballLocalX = ballX};
    }
    // Turns a draw q, a percentage of half the free width, into a position. The 20000 is 100 for
    // the percentage, 2 for the half and 100 for the scale of positions. With a free width of 600,
    // q = 80 gives 2.4 and q = 100 gives 3.
    float FreeX(float q) { return q * (Tuner::screenAspect - cup->GetComponent<PlayerCup>()->cupWidth) / 20000; }
};
} // namespace

TEST(GiftPlacer, GiftIsLinkedBothWaysAndFloatsAboveTheFloor) {
    for (GiftKind kind : {GiftKind::Rocket, GiftKind::Spring}) {
        PlacerFixture f;
        // The cup is central here, so two draws are taken: 1 for the right side, then q = 80.
        Random::ScriptInts({1, 80});
        eng::GameObject* g = GiftPlacer::Place(kind, f.Floor());
        ASSERT_NE(g, nullptr);
        auto* pc = f.cup->GetComponent<PlayerCup>();
        if (kind == GiftKind::Rocket) {
            EXPECT_EQ(pc->CupRocket.Get(), g);
            EXPECT_EQ(g->GetComponentInChildren<Rocket>()->TheCup.Get(), f.cup);
            EXPECT_FALSE(pc->CupSpring);
        } else {
            EXPECT_EQ(pc->CupSpring.Get(), g);
            EXPECT_EQ(g->GetComponentInChildren<Spring>()->TheCup.Get(), f.cup);
            EXPECT_FALSE(pc->CupRocket);
        }
        EXPECT_EQ(g->Parent(), f.world) << "under the generator's parent";
        EXPECT_EQ(f.world->Children().back(), g) << "drawn over the floors";
        EXPECT_NEAR(g->transform.localPosition.y, 7.4f + 2.0f, 1e-5);
        EXPECT_NEAR(g->transform.localPosition.z, 0.5f, 1e-5);
        EXPECT_NEAR(g->transform.localPosition.x, f.FreeX(80), 1e-5);
    }
}

// Scripted draws pick q; the cup's place picks which draws are made.
TEST(GiftPlacer, GiftStandsAcrossFromTheCup) {
    // A cup at 3 or -3 takes a single draw, q on the opposite side. A cup near the middle takes
    // two, first the side (1 right, 0 left) and then q; 0.5 still counts as the middle.
    struct Row {
        const char* name;
        float cupX;            ///< world units
        std::deque<int> draws;
        float q;
    } rows[] = {
        {"cup right", 3, {-45}, -45},
        {"cup left", -3, {60}, 60},
        {"central, right edge", 0, {1, 80}, 80},
        {"central, left edge", 0.5f, {0, -75}, -75},
    };
    for (const Row& row : rows) {
        PlacerFixture f;
        // Set before Place, which chooses the side from the cup's position.
        f.cup->transform.localPosition.x = row.cupX;
        Random::ScriptInts(row.draws);
        eng::GameObject* g = GiftPlacer::Place(GiftKind::Spring, f.Floor());
        ASSERT_NE(g, nullptr) << row.name;
        EXPECT_NEAR(g->transform.localPosition.x, f.FreeX(row.q), 1e-5) << row.name;
        EXPECT_NEAR(f.cup->transform.localPosition.x, row.cupX, 1e-6) << row.name << ": the cup stays";
    }
    // Unscripted, over many draws: always on the far side, inside the field.
    PlacerFixture f;
    const float half = f.FreeX(100);
    // A fixed seed makes the 300 placements the same on every run. The last row's fixture has
    // already cleared its script.
    Random::Seed(5);
    for (float cupX : {3.f, -3.f, 0.f})
        for (int i = 0; i < 100; ++i) {
            f.cup->transform.localPosition.x = cupX;
            eng::GameObject* g = GiftPlacer::Place(GiftKind::Rocket, f.Floor());
            const float x = g->transform.localPosition.x;
            EXPECT_LE(std::abs(x), half * 0.91f + 1e-5f);
            if (cupX > 0) {
                EXPECT_LT(x, 1e-6f);
            } else if (cupX < 0) {
                EXPECT_GE(x, 0.f);
            } else {
                // With the cup in the middle the gift may go to either edge, so only its distance
                // is checked: at least 70 per cent of the half width.
                EXPECT_GE(std::abs(x), half * 0.7f - 1e-5f);
            }
        }
}

// The roles are swapped on a landing: the gift takes the ball's x without a draw, and the single
// draw places the cup. For a ball at 1.5 and a draw of -50, the gift stands at 1.5 and the cup at
// FreeX(-50).
TEST(GiftPlacer, OnARideLandingTheCupMovesAsideFromTheGift) {
    struct Row {
        float ballX;
        int draw;
    } rows[] = {{1.5f, -50}, {-1.0f, 40}, {0.f, 30}};
    for (const Row& row : rows) {
        PlacerFixture f;
        Random::ScriptInts({row.draw});
        eng::GameObject* g = GiftPlacer::Place(GiftKind::Rocket, f.Floor(true, row.ballX));
        ASSERT_NE(g, nullptr);
        EXPECT_NEAR(g->transform.localPosition.x, row.ballX, 1e-6) << "right above the landing point";
        EXPECT_NEAR(f.cup->transform.localPosition.x, f.FreeX(static_cast<float>(row.draw)), 1e-5) << row.ballX;
    }
}

TEST(GiftPlacer, GiftStepPlacesWhatTheScheduleGives) {
    PlacerFixture f;
    std::vector<int> rockets, springs;
    GiftSchedule s(rockets, springs);
    s.SpringFloorArray = {6};
    Random::ScriptInts({1, 1, 80}); // balloons first; then the central cup's side and q
    // Floor 6 is due in the schedule and lies below the best of 40, so the balloon comes from the
    // schedule and not from a chance draw.
    eng::GameObject* g = GiftPlacer::GiftStep(s, f.Floor(), 6, 40, false, false);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GetComponentInChildren<Spring>());
    Random::ScriptInts({});
    EXPECT_EQ(GiftPlacer::GiftStep(s, f.Floor(), 7, 40, false, true), nullptr) << "none in a boss area";
}

// Two failures are covered: a name with no template behind it, and a template that loads but holds
// no gift. Either way Place returns null and the cup's links stay empty.
TEST(GiftPlacer, MissingTemplateIsLoggedAndPlacesNothing) {
    PlacerFixture f;
    GiftFloor floor = f.Floor();
    floor.rocket = {"templates/gifts/NoSuchGift"};
    floor.spring = {"templates/floors/Basic"}; // a template without a gift
    EXPECT_EQ(GiftPlacer::Place(GiftKind::Rocket, floor), nullptr);
    EXPECT_EQ(GiftPlacer::Place(GiftKind::Spring, floor), nullptr);
    auto* pc = f.cup->GetComponent<PlayerCup>();
    EXPECT_FALSE(pc->CupRocket);
    EXPECT_FALSE(pc->CupSpring);
}
