#include "play/DarkAreaBar.h"

#include "PlayScene.h"
#include "play/PlayLook.h"

using play::test::PlayScene;

namespace {
int FirstDarkLevel() {
    for (size_t i = 0; i < Tuner::LevelList.size(); ++i)
        if (Tuner::LevelList[i].ifDark) return static_cast<int>(i);
    return -1;
}
float AlphaOf(const eng::Handle<eng::GameObject>& h) { return PlayLook::Alpha(h.Get()); }
} // namespace

TEST(DarkAreaBar, BuilderArmsTheOverlayOnADarkLevel) {
    PlayScene s;
    const int level = FirstDarkLevel();
    ASSERT_GE(level, 0);
    s.Enter(level);
    ASSERT_NE(DarkAreaBar::instance, nullptr);
    auto& img = DarkAreaBar::instance->DarkAreaImage;
    ASSERT_EQ(img.size(), 3u) << "the marker and the builder share the three images";
    EXPECT_TRUE(DarkAreaBar::darkAreaExist);
    EXPECT_FALSE(DarkAreaBar::fading);
    EXPECT_NEAR(AlphaOf(img[0]), 245.f / 255.f, 1e-3);
    EXPECT_NEAR(AlphaOf(img[1]), 245.f / 255.f, 1e-3);
    EXPECT_NEAR(AlphaOf(img[2]), 1.f, 1e-3);
}

TEST(DarkAreaBar, FadeIntoTheDarkLightsTheBallThenClearsTheOverlay) {
    PlayScene s;
    const int level = FirstDarkLevel();
    ASSERT_GE(level, 0);
    s.Enter(level);
    DarkAreaBar* marker = DarkAreaBar::instance;
    ASSERT_NE(marker, nullptr);
    // The ball rests in the cup where the dark starts.
    s.CupAt(0)->levelDarkStartHere = true;
    GlassBall& ball = s.ball();
    ball.TheCup = eng::Handle<eng::GameObject>(s.Cup(0));
    for (auto& l : ball.LightImage) PlayLook::SetAlpha(l.Get(), 0);
    ball.LightImage[0]->SetActive(false);

    marker->darkDetect();
    EXPECT_TRUE(DarkAreaBar::fading);
    EXPECT_TRUE(ball.LightImage[0]->activeSelf());
    s.game.Seconds(0.15f);
    EXPECT_GT(AlphaOf(ball.LightImage[0]), 0.2f);
    EXPECT_NEAR(AlphaOf(marker->DarkAreaImage[0]), 245.f / 255.f, 1e-3) << "the overlay waits 0.2 s";
    s.game.Seconds(0.2f);
    const float mid = AlphaOf(marker->DarkAreaImage[0]);
    EXPECT_LT(mid, 245.f / 255.f);
    EXPECT_GT(mid, 0.f);
    s.game.Seconds(0.3f);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(AlphaOf(ball.LightImage[i]), 1.f, 1e-3) << "light " << i;
    for (auto& d : marker->DarkAreaImage) {
        EXPECT_NEAR(AlphaOf(d), 0.f, 1e-3);
        EXPECT_FALSE(d->activeSelf()) << "level overlays are switched off when faded";
    }
    EXPECT_FALSE(DarkAreaBar::darkAreaExist);
    EXPECT_TRUE(DarkAreaBar::fading) << "one dark start per level";

    // A second landing in a dark start changes nothing.
    marker->darkDetect();
    EXPECT_FALSE(marker->IsRoutineRunning("intoTheDarkLevel"));
}

TEST(DarkAreaBar, CupWithoutTheDarkStartLeavesTheOverlay) {
    PlayScene s;
    const int level = FirstDarkLevel();
    ASSERT_GE(level, 0);
    s.Enter(level);
    s.ball().TheCup = eng::Handle<eng::GameObject>(s.Cup(0));
    s.CupAt(0)->levelDarkStartHere = false;
    DarkAreaBar::instance->darkDetect();
    s.game.Seconds(0.6f);
    EXPECT_FALSE(DarkAreaBar::fading);
    EXPECT_TRUE(DarkAreaBar::darkAreaExist);
    EXPECT_NEAR(AlphaOf(DarkAreaBar::instance->DarkAreaImage[0]), 245.f / 255.f, 1e-3);
}
