/*
 * Checks the home view's positions and intro animation, then how Scenes finds, makes and closes
 * views by type. Showing the view only turns it on; the motion begins when StartAni is run as a
 * routine. Hiding it ends the colour routine and puts the panels, World and title back to their
 * start positions, so the intro test hides the view once before it starts.
 */
#include "core/HomeScene.h"

#include "core/GameScene.h"
#include "core/Scenes.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace eng;

namespace {
struct HomeView : ::testing::Test {
    test::GameHarness g;
    HomeScene* home = nullptr;
    void SetUp() override {
        g.Frames(2);
        GameObject* o = g.world().Find("/HomeScene");
        ASSERT_NE(o, nullptr);
        home = o->GetComponent<HomeScene>();
        ASSERT_NE(home, nullptr);
    }
    Vec3 Pos(const Handle<GameObject>& h) { return h->transform.position(); }
};
} // namespace

TEST_F(HomeView, ShowingTheViewStartsNothing) {
    home->SetViewActive(true);
    Vec3 title = Pos(home->TitleText);
    g.Seconds(2);
    EXPECT_EQ(Pos(home->TitleText), title);
    EXPECT_EQ(home->ColorObj[0]->transform.localPosition.x, 0.f);
}

TEST_F(HomeView, DisablingResetsEvenWhenNothingRan) {
    // Moved by hand with no routine running, so the reset has to come from hiding the view itself
    // and not from a routine that ends.
    home->ColorObj[0]->transform.localPosition = {123, 4, 0};
    home->TitleText->transform.SetPosition({5, 5, 0});
    home->SetViewActive(false);
    EXPECT_EQ(home->ColorObj[0]->transform.localPosition, (Vec3{0, 0, 0}));
    EXPECT_EQ(home->ColorObj[1]->transform.localPosition, (Vec3{3055, 0, 0}));
    EXPECT_NEAR(Pos(home->World).x, 20, 1e-4);
    EXPECT_NEAR(Pos(home->TitleText).x, 0, 1e-4);
    EXPECT_NEAR(Pos(home->TitleText).y, 14, 1e-4);
}

TEST_F(HomeView, TheIntroDropsTheTitleFlowsTheColoursAndPulsesTheText) {
    home->SetViewActive(true);
    home->SetViewActive(false); // start positions
    home->SetViewActive(true);
    home->StartRoutine(home->StartAni());
    g.Seconds(1.0f);
    // The title starts at 14 and drops by 9.5, to 4.5, while World slides from 20 to 0.
    EXPECT_NEAR(Pos(home->TitleText).y, 14 - 9.5f, 1e-3);
    EXPECT_NEAR(Pos(home->World).x, 0, 1e-3);
    g.Seconds(2.0f); // 3 s: the first colour leg (3 s from the end of the first frame) is ending: the first colour leg (3 s from the end of the first frame) is over
    g.Seconds(0.1f);
    // The first panel re-enters from the right while the second takes the screen.
    EXPECT_GT(home->ColorObj[0]->transform.localPosition.x, 2900);
    EXPECT_NEAR(home->ColorObj[1]->transform.localPosition.x, -100, 60);
    auto* tap = home->TapText->GetComponent<Text>();
    EXPECT_NEAR(tap->color.a, 0.5f, 0.05f) << "faded to half after 1.5 s + 0.5 s";
    // Takes a picture only when the variable is set; no check depends on it.
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS")) g.app().Screenshot(std::string(keep) + "/home_view.png");
    home->SetViewActive(false);
    EXPECT_FALSE(home->IsRoutineRunning("ColorRotate"));
}

TEST_F(HomeView, TheSwitcherShowsMakesAndClosesViewsByType) {
    Scenes* scenes = g.world().Find("/GameMgr/Scenes") ? g.world().Find("/GameMgr/Scenes")->GetComponent<Scenes>() : nullptr;
    if (!scenes) {
        // Falls back to searching each root until one holds a Scenes, so the test does not hang on
        // the path above.
        for (GameObject* r : g.world().Roots())
            if ((scenes = r->GetComponentInChildren<Scenes>(true))) break;
    }
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(scenes->FindView<HomeScene>(), home);
    scenes->ShowScene<HomeScene>();
    EXPECT_TRUE(home->m_canvas->activeSelf());
    scenes->CloseScene<HomeScene>();
    // The closed view is gone from the lookup after this frame, so home is not used again; the
    // next ShowScene makes a new object, fetched as made.
    g.Frames(1);
    EXPECT_EQ(scenes->FindView<HomeScene>(), nullptr);
    scenes->ShowScene<HomeScene>(); // made again from its template under the switcher
    HomeScene* made = scenes->FindView<HomeScene>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "HomeScene");
    EXPECT_EQ(made->gameObject()->Parent(), scenes->gameObject());
    EXPECT_TRUE(made->m_canvas->activeSelf());
    scenes->DisableAllScenesExceptScene<HomeScene>();
    g.Frames(1);
    EXPECT_EQ(scenes->FindView<GameScene>(), nullptr) << "every other view is gone";
    EXPECT_NE(scenes->FindView<HomeScene>(), nullptr);
}
