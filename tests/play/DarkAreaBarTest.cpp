#include "play/DarkAreaBar.h"
#include "core/Look.h"

#include "PlayScene.h"
#include "support/SavedGame.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>

using play::test::PlayScene;

namespace {
int FirstDarkLevel() {
    for (size_t i = 0; i < Tuner::LevelList.size(); ++i)
        if (Tuner::LevelList[i].ifDark) return static_cast<int>(i);
    return -1;
}
float AlphaOf(const eng::Handle<eng::GameObject>& h) { return Look::Alpha(h.Get()); }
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
    for (auto& l : ball.LightImage) Look::SetAlpha(l.Get(), 0);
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

namespace {
bool Under(const eng::GameObject* o, const eng::GameObject* root) {
    for (o = o ? o->Parent() : nullptr; o; o = o->Parent())
        if (o == root) return true;
    return false;
}
FloorData* FloorOfBall() {
    eng::GameObject* cup = GlassBall::instance ? GlassBall::instance->TheCup.Get() : nullptr;
    return cup && cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr;
}
eng::GameObject* DarkStartCup() {
    for (auto& c : BuildFloors::instance->cupList)
        if (c && c->GetComponent<PlayerCup>()->levelDarkStartHere) return c.Get();
    return nullptr;
}
} // namespace

// The overlay scrolls with the floors: it stays on the floor above the dark
// start however often the world has moved, and is still over the upper floors
// when the ball gets there. (Laid in the level's root, it stayed where it was
// laid while the floors scrolled out from under it: the levels whose dark
// start lies above the first floors were never dark.) The bot plays level 41
// from the map, as a player with levels up to 41 unlocked would.
TEST(DarkAreaBar, TheOverlayScrollsWithTheFloorsItCovers) {
    const int level = 40; // level 41: dark from floor 5, laid after the second landing
    eng::test::TempDir dir;
    GameDb save = eng::test::PlayedUpTo(level);
    save.targetMapID = Tuner::thisButtonGroup(level);
    eng::test::PlaceSavedGame(dir.Path(), save);
    eng::test::GameHarness g(dir.Path(), {"--autoplay"});
    ASSERT_TRUE(Tuner::LevelList.at(level).ifDark);
    ASSERT_TRUE(Tuner::LevelList.at(level).FloorList.at(5).darkStartplace);
    const int floors = static_cast<int>(Tuner::LevelList[level].FloorList.size());
    auto landings = [&] {
        GlassBall* b = GlassBall::instance;
        return PlayGameDb().GameLevel == level && b && b->inCup && !GameScene::GameOver
                   ? floors - 1 - GlassBall::nowCupNumber
                   : -1;
    };
    auto runUntil = [&](int n) {
        for (int i = 0; i < 60 * 120 && landings() != n; ++i) g.Frames(1);
        return landings() == n;
    };
    ASSERT_TRUE(runUntil(0)) << "the bot entered level 41";
    eng::GameObject* area = BuildFloors::instance->DarkArea.Get();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(Under(area, GlassBall::instance->World.Get())) << "the marker lives in the scrolling world";
    EXPECT_FALSE(DarkAreaBar::darkAreaExist) << "floor 5 is not laid yet";

    for (int landing = 2; landing <= 4; ++landing) {
        SCOPED_TRACE("landing " + std::to_string(landing));
        ASSERT_TRUE(runUntil(landing));
        g.Frames(19); // the 0.3 s scroll is over
        eng::GameObject* darkCup = DarkStartCup();
        ASSERT_NE(darkCup, nullptr);
        EXPECT_TRUE(DarkAreaBar::darkAreaExist);
        EXPECT_FALSE(DarkAreaBar::fading);
        // The marker stands where the floor above the dark start stands.
        EXPECT_NEAR(area->transform.position().y, darkCup->Parent()->transform.position().y + 5.4f, 1e-3);
        if (landing < 4) continue;
        // Four landings up, the dark start is the floor above the ball: the
        // overlay's lower edge is on screen and it covers the floors above.
        ASSERT_NE(FloorOfBall(), nullptr);
        EXPECT_EQ(FloorOfBall()->nextCup.Get(), darkCup);
        EXPECT_LT(area->transform.position().y, 11.36f) << "on screen";
        for (auto& d : DarkAreaBar::instance->DarkAreaImage) EXPECT_TRUE(d->activeInHierarchy());
        EXPECT_NEAR(AlphaOf(DarkAreaBar::instance->DarkAreaImage[0]), 245.f / 255.f, 1e-3);
        auto png = g.DataDir() / "level41_dark.png";
        ASSERT_TRUE(g.app().Screenshot(png.string()));
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // The fifth landing is in the dark start's cup: the overlay fades, the ball lights.
    ASSERT_TRUE(runUntil(5));
    ASSERT_TRUE(GlassBall::instance->TheCup);
    EXPECT_TRUE(GlassBall::instance->TheCup->GetComponent<PlayerCup>()->levelDarkStartHere);
    EXPECT_TRUE(DarkAreaBar::fading);
    g.Frames(40);
    EXPECT_FALSE(DarkAreaBar::darkAreaExist);
    for (auto& d : DarkAreaBar::instance->DarkAreaImage) EXPECT_FALSE(d->activeSelf());
}

// Every dark level: once laid, the marker moves with each scroll of the world.
TEST(DarkAreaBar, EveryDarkLevelsMarkerMovesWithTheWorld) {
    std::vector<int> dark;
    {
        PlayScene booted; // the table is built at boot
        for (size_t i = 0; i < Tuner::LevelList.size(); ++i)
            if (Tuner::LevelList[i].ifDark) dark.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(dark.size(), 23u);
    for (int i : dark) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        PlayScene s;
        s.Enter(i);
        eng::GameObject* area = BuildFloors::instance->DarkArea.Get();
        ASSERT_NE(area, nullptr);
        eng::GameObject* world = s.ball().World.Get();
        const float y0 = area->transform.position().y;
        eng::Vec3 w = world->transform.position();
        world->transform.SetPosition({w.x, w.y - 5.4f * 3, w.z});
        EXPECT_NEAR(area->transform.position().y, y0 - 5.4f * 3, 1e-3);
    }
}

// A level without a dark area has no overlay at all: the template's overlay
// stays off, wherever the level's floors reach (75 has 31 floors, 90 has 30).
TEST(DarkAreaBar, ALevelWithoutADarkAreaHasNoOverlayOn) {
    std::vector<int> plain;
    {
        PlayScene booted;
        for (size_t i = 0; i < Tuner::LevelList.size(); ++i)
            if (!Tuner::LevelList[i].ifDark) plain.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(plain.size(), 67u);
    for (int i : plain) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        PlayScene s;
        s.Enter(i);
        ASSERT_NE(DarkAreaBar::instance, nullptr);
        EXPECT_FALSE(DarkAreaBar::darkAreaExist);
        for (auto& d : DarkAreaBar::instance->DarkAreaImage) EXPECT_FALSE(d->activeInHierarchy()) << d->Path();
    }
}
