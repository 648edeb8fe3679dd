/*
 * Boots the splash scene and steps its clock to check the order of the opening: a one-second wait,
 * the logo's animation and click, a background load held back, then the switch to the game scene.
 * The fixture's lookups start from the world on each call, because the logo has to survive the
 * scene change and later removes itself. Two tests without the fixture cover a scene activation
 * with no load begun and the errors of the timeline parser.
 */
#include "core/TzSplashAnimationEvents.h"

#include "platform/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {
struct SplashRun : ::testing::Test {
    test::GameHarness g{{}, {"--scene", "Splash"}};
    // Null once the logo is gone, so a test asks again after frames have run instead of keeping
    // the pointer.
    TzSplashAnimationEvents* Events() {
        GameObject* logo = g.world().Find("/TzSplash");
        return logo ? logo->GetComponent<TzSplashAnimationEvents>() : nullptr;
    }
    Animator* Anim() { return Events() ? Events()->animator.Get() : nullptr; }
    // Frames until game time reaches t seconds.
    void Until(double t) {
        while (g.world().clock.time + 1e-6 < t) g.Frames(1);
    }
};
} // namespace

TEST_F(SplashRun, WaitsOneSecondThenPlaysTheLogo) {
    // The two times straddle the one-second mark, leaving room for the length of a frame.
    Until(0.98);
    ASSERT_NE(Anim(), nullptr);
    EXPECT_FALSE(Anim()->IsPlaying());
    Until(1.05);
    EXPECT_TRUE(Anim()->IsPlaying());
    Until(1.1);
    EXPECT_EQ(Events()->audioSource->clip, "SFX_click");
    EXPECT_TRUE(Events()->audioSource->isPlaying());
}

TEST_F(SplashRun, LoadsHeldBackActivatesThenRemovesTheLogo) {
    Until(1.65); // the load has started, activation held back
    ASSERT_TRUE(Events()->async);
    EXPECT_FALSE(Events()->async->allowSceneActivation);
    EXPECT_EQ(Events()->async->progress, 0.9f);
    EXPECT_EQ(g.world().Find("/TzRoot"), nullptr) << "the game scene is not active yet";
    EXPECT_EQ(SceneManager::ActiveScene(), "Splash");

    // The activation event freezes the logo until the scene is in.
    for (int i = 0; i < 120 && !Events()->async->allowSceneActivation; ++i) g.Frames(1);
    // The loop above also ends after 120 frames, so this tells an activation from a timeout.
    ASSERT_TRUE(Events()->async->allowSceneActivation);
    EXPECT_EQ(Anim()->speed, 0.f);
    EXPECT_NEAR(Anim()->Time(), 1.6f, 0.02f);
    g.Frames(1);
    EXPECT_EQ(SceneManager::ActiveScene(), "Game");
    EXPECT_NE(g.world().Find("/TzRoot"), nullptr);
    EXPECT_EQ(g.world().Find("/SplashCamera"), nullptr) << "the splash scene's objects are gone";
    ASSERT_NE(Events(), nullptr) << "the logo outlives the splash scene";
    // The freeze outlasts the switch by a frame: the speed returns to 1 only after the new scene
    // is in.
    g.Frames(1);
    EXPECT_EQ(Anim()->speed, 1.f);

    Until(3.7);
    EXPECT_EQ(g.world().Find("/TzSplash"), nullptr) << "the logo removed itself";
    EXPECT_NE(g.world().Find("/TzRoot"), nullptr);
}

TEST(SplashEvents, ActivateBeforeLoadFindsNothing) {
    // A bare world is enough here: LoadScene is not called, so there is no load to activate and
    // only the log shows the call.
    World w;
    auto* s = w.CreateObject("Logo")->AddComponent<TzSplashAnimationEvents>();
    LogCapture log;
    s->ActivateScene();
    EXPECT_TRUE(log.Contains("ActivateScene before LoadScene"));
}

TEST(AnimatorTimeline, BadTimelinesNameTheFile) {
    struct Row { const char* text; const char* fragment; };
    const Row rows[] = {
        {"{ \"tracks\": [ { \"property\": \"colour\", \"keys\": [] } ] }", "unknown property"},
        {"{ \"tracks\": [ { \"property\": \"pos\", \"keys\": [ { \"t\": 0, \"v\": [] } ] } ] }", "needs a value"},
        {"{ \"tracks\": [ { \"property\": \"pos\", \"keys\": [ { \"t\": 0, \"v\": [1], \"ease\": \"Wobble\" } ] } ] }", "unknown ease"},
        {"not json", "anim/x.json"},
    };
    // The first three rows look for the cause in the message, the last for the file name handed to
    // Parse.
    for (const auto& r : rows) {
        Animator::Timeline t;
        std::string err;
        EXPECT_FALSE(Animator::Parse(r.text, "anim/x.json", t, err)) << r.text;
        EXPECT_NE(err.find(r.fragment), std::string::npos) << err;
    }
}
