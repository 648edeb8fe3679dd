// The combo ring and extra lives on a run entered as a player does; the
// combo step is the ball's own handler, called as its landings call it.
#include "endless/ComboStar.h"
#include "endless/GlassBallInfinity.h"

#include "core/GameScene.h"
#include "endless/CreateLevelInfinity.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2DRef.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EndlessEntry.h"

#include <gtest/gtest.h>

using eng::test::GameHarness;

namespace {
// A run with the ball resting in its cup, plus readers for what the player sees: ring, combo text
// and hearts.
struct EndlessRun {
    GameHarness game;
    GlassBallInfinity* ball = nullptr;
    EndlessRun() { Enter(); }
    // Separate from the constructor because ASSERT needs a void function. It can be called again
    // to enter another run in the same game, which replaces the ball pointer.
    void Enter() {
        ball = eng::test::EnterEndless(game);
        ASSERT_NE(ball, nullptr);
        ASSERT_TRUE(ball->inCup);
    }
    // The tests let 1.2 s pass after a step before reading this, so that the ring has reached its
    // new amount.
    float Fill() {
        auto* ring = GameScene::instance->ExtraLifeCircleRainbow->GetComponent<eng::Image>();
        return ring->fillAmount;
    }
    std::string ComboText() { return ball->ComboTextOnBall->GetComponent<eng::Text>()->text; }
    /// Small hearts as 1 (white) and 0 (black).
    std::string Hearts() {
        std::string s;
        for (auto& h : GameScene::instance->ExtraLifeLittleHeart) {
            const eng::Color c = h->GetComponent<eng::Image>()->color;
            // Red alone tells white from black.
            s += c.r > 0.5f ? '1' : '0';
        }
        return s;
    }
    // The flag is static and has to be set before ComboStep, which judges the landing by it: quick
    // counts on, late breaks the combo.
    void Step(bool quick, bool withText = true) {
        GlassBallInfinity::keepCombo = quick;
        ball->ComboStep(withText);
    }
};
} // namespace

TEST(GlassBallInfinityCombo, TwelveQuickLandingsFromNoLifeEarnALife) {
    EndlessRun r;
    ASSERT_EQ(GlassBallInfinity::extraLife, 0);
    EXPECT_EQ(r.Hearts(), "000") << "the hearts show this run's lives from its start";
    r.Step(true);
    EXPECT_EQ(r.ComboText(), "") << "the first step shows no text";
    // Steps 2 to 11 show their own number; the twelfth shows the life instead and puts the count
    // back to 0.
    for (int k = 2; k <= 11; ++k) {
        r.Step(true);
        EXPECT_EQ(r.ComboText(), "COMBO X" + std::to_string(k));
        EXPECT_EQ(GlassBallInfinity::comboCount, k);
    }
    r.game.Seconds(1.2f);
    EXPECT_NEAR(r.Fill(), 11.f / 12, 0.01f);
    r.Step(true);
    EXPECT_EQ(r.ComboText(), "LIFE+1");
    EXPECT_EQ(GlassBallInfinity::extraLife, 1);
    EXPECT_EQ(r.ball->howManyCombo, 1);
    EXPECT_EQ(GlassBallInfinity::comboCount, 0);
    r.game.Seconds(1.2f);
    EXPECT_NEAR(r.Fill(), 1, 0.01f) << "the ring stays full until the next step";
    EXPECT_EQ(r.Hearts(), "100");
}

// A late shot normally clears the count and empties the ring. At eleven it still completes the
// combo: the ring stands at 11/12, the late step counts as the twelfth, and the result is one
// life, count 0 and a full ring. At ten it earns nothing.
TEST(GlassBallInfinityCombo, LateShotsAtElevenAndAtFive) {
    struct Row {
        // Quick steps made before the late one; the other fields are what must hold after it.
        int count;
        int lives, combo;
        float fill;
    };
    for (const Row row : {Row{11, 1, 0, 1.f}, Row{5, 0, 0, 0.f}, Row{0, 0, 0, 0.f}, Row{10, 0, 0, 0.f}}) {
        // A new run for each row, since lives and combo count are static and would carry over.
        EndlessRun r;
        for (int k = 0; k < row.count; ++k) r.Step(true);
        r.game.Seconds(1.2f);
        r.Step(false);
        r.game.Seconds(1.2f);
        EXPECT_EQ(GlassBallInfinity::extraLife, row.lives) << "late shot at " << row.count;
        EXPECT_EQ(GlassBallInfinity::comboCount, row.combo) << "late shot at " << row.count;
        EXPECT_NEAR(r.Fill(), row.fill, 0.01f) << "late shot at " << row.count;
    }
}

TEST(GlassBallInfinityCombo, NoFourthLife) {
    EndlessRun r;
    // 36 quick steps, twelve to a life.
    for (int life = 1; life <= 3; ++life)
        for (int k = 0; k < 12; ++k) r.Step(true);
    EXPECT_EQ(GlassBallInfinity::extraLife, 3);
    EXPECT_EQ(r.ball->howManyCombo, 3);
    EXPECT_EQ(r.Hearts(), "111");
    r.game.Seconds(1.2f);
    // With three lives steps are not counted, and a break keeps the ring full.
    r.Step(true);
    EXPECT_EQ(GlassBallInfinity::comboCount, 0);
    // Set by hand, because steps no longer raise the count at three lives and the break would have
    // nothing to clear.
    GlassBallInfinity::comboCount = 4;
    r.Step(false);
    r.game.Seconds(1.2f);
    EXPECT_EQ(GlassBallInfinity::comboCount, 0);
    EXPECT_NEAR(r.Fill(), 1, 0.01f);
    // Called directly, past the combo count, to reach the limit inside GetLife itself. The tally
    // of earned lives must not rise either.
    r.ball->GetLife();
    EXPECT_EQ(GlassBallInfinity::extraLife, 3) << "the guard stops a fourth";
    EXPECT_EQ(r.ball->howManyCombo, 3);
}

// The eleventh-step rule holds on a ride too: eleven quick steps and a late one give the life.
// With the text turned off, neither the combo number nor LIFE+1 is written.
TEST(GlassBallInfinityCombo, RideStepGrantsTheLifeWithoutText) {
    EndlessRun r;
    for (int k = 0; k < 11; ++k) r.Step(true, false);
    r.Step(false, false);
    EXPECT_EQ(GlassBallInfinity::extraLife, 1);
    EXPECT_EQ(r.ComboText(), "");
}

// Lives earned in one run are not shown at the start of the next: the
// hearts are drawn when a run starts.
TEST(GlassBallInfinityCombo, HeartsAreDrawnAtTheStartOfARun) {
    EndlessRun r;
    // Two full combos, hence two white hearts.
    for (int k = 0; k < 24; ++k) r.Step(true);
    ASSERT_EQ(r.Hearts(), "110");
    ASSERT_TRUE(r.game.Press("/GameScene/View/UICanvas/UIObjects/MenuButton"));
    r.game.Seconds(3);
    r.Enter();
    // A static outlives the scene it was used in, so a 0 here means that entering the run has
    // reset it.
    EXPECT_EQ(GlassBallInfinity::extraLife, 0);
    EXPECT_EQ(r.Hearts(), "000");
}

TEST(ComboStar, TakenByAFallingBallOnlyAndDestroyedAfterItsShrink) {
    EndlessRun r;
    ComboStar* star = nullptr;
    // The search includes inactive objects, so stars that are switched off have to be passed over.
    for (ComboStar* s : CreateLevelInfinity::CurrentLevel->GetComponentsInChildren<ComboStar>(true))
        if (s->gameObject()->activeInHierarchy()) star = s;
    ASSERT_NE(star, nullptr);
    // Taken while the star lives. After the shrink the raw star pointer is no longer valid, and
    // only the handle can be asked.
    eng::Handle<eng::GameObject> starObj(star->gameObject());
    auto* rb = r.ball->gameObject()->GetComponent<eng::Rigidbody2D>();
    const eng::Collider2DRef ballRef(r.ball->gameObject()->GetComponent<eng::CircleCollider2D>());
    // The ball in flight: a simulated body with its collider on.
    r.ball->gameObject()->GetComponent<eng::CircleCollider2D>()->SetEnabled(true);
    rb->SetBodyType(eng::BodyType::Dynamic);
    rb->SetVelocity({0, 20});
    // The handler is called directly, with no frame in between, so it sees exactly the velocity
    // just set: 20 is upwards and refused, -5 is downwards and taken.
    star->OnTriggerEnter2D(ballRef);
    EXPECT_FALSE(star->taken) << "a rising ball passes";
    rb->SetVelocity({0, -5});
    star->OnTriggerEnter2D(ballRef);
    EXPECT_TRUE(star->taken);
    r.game.Seconds(0.5f);
    EXPECT_FALSE(starObj) << "destroyed once shrunk";
}
