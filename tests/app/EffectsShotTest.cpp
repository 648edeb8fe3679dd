// Pictures of the level effects as a player sees them: a dark area over the
// upper floors, the options board over a blurred level, a lost try greyed.
// Kept in TAMBLO_KEEP_SHOTS when it is set.
#include "core/OptionBoard.h"
#include "play/Bland.h"
#include "play/DarkAreaBar.h"
#include "play/PlayScene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTestSupport.h"
#include "play/GlassBall.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
using play::test::PlayScene;

int FirstDarkLevel() {
    for (size_t i = 0; i < Tuner::LevelList.size(); ++i)
        if (Tuner::LevelList[i].ifDark) return static_cast<int>(i);
    return -1;
}

void Keep(const std::filesystem::path& png) {
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

std::filesystem::path Shot(PlayScene& s, const char* name) {
    auto png = s.game.DataDir() / name;
    EXPECT_TRUE(s.game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    Keep(png);
    return png;
}
} // namespace

TEST(EffectsShot, LevelWithADarkArea) {
    PlayScene s;
    const int level = FirstDarkLevel();
    ASSERT_GE(level, 0) << "the table has a dark level";
    s.Enter(level);
    s.game.Seconds(0.5f);
    EXPECT_TRUE(DarkAreaBar::darkAreaExist) << "the builder placed the dark area";
    Shot(s, "dark_area.png");
}

// Entered as a player enters: home's tap text, then the second level's button
// on the map (the furthest unlocked one of the saved game); the back key opens
// the board.
TEST(EffectsShot, OptionsBoardOverABlurredLevel) {
    eng::test::TempDir data;
    eng::test::PlaceSavedGame(data.Path(), eng::test::PlayedUpTo(1));
    eng::test::GameHarness game(data.Path());
    game.Seconds(1.2f);
    ASSERT_TRUE(game.Press("/NoBlurCanvus/Home/TapToStart"));
    for (int i = 0; i < 600 && GameScene::changing; ++i) game.Frames(1);
    game.Seconds(0.5f);
    ASSERT_TRUE(game.Press("/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level1"));
    // The level's entry holds the input lock until the ball rests in its glass.
    for (int i = 0; i < 600 && (GameScene::changing || !GlassBall::instance || !GlassBall::instance->inCup); ++i)
        game.Frames(1);
    ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::Game);
    game.Seconds(0.3f);
    auto sharp = data.Path() / "sharp.png";
    ASSERT_TRUE(game.app().Screenshot(sharp.string()));
    ASSERT_NE(OptionBoard::instance, nullptr);
    game.app().ScriptBack();
    game.Seconds(1.0f);
    ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::OptionBoard);
    EXPECT_EQ(Bland::downSample, 3);
    EXPECT_EQ(Bland::iteration, 3);
    auto png = data.Path() / "options_board_blurred.png";
    EXPECT_TRUE(game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    Keep(png);
}

TEST(EffectsShot, LostTryGreyed) {
    PlayScene s;
    s.Enter(1);
    // A shot that misses: the ball lands on a floor, the try is lost and the floors grey.
    ASSERT_TRUE(s.MissAShot());
    s.game.Frames(2); // before the restart's flash covers it
    const eng::PixelImage picture = eng::PixelImage::LoadPng(Shot(s, "lost_try_grey.png").string());
    ASSERT_EQ(picture.Height(), 1170);
    // Named pixels: the background at both edges, halfway between two floors
    // (no glass reaches there), is the grey; a floor's slab is light grey.
    const float perUnit = 1170 / 22.72f;
    auto py = [&](float y) { return static_cast<int>(1170 / 2 - y * perUnit); };
    const float between = -9 + 5.4f + 5.4f * 0.75f; // three quarters up from the floor above the ball's
    for (int x : {6, picture.Width() - 6})
        EXPECT_TRUE(eng::test::Near(picture.At(x, py(between)), eng::Color::Bytes(23, 23, 23), 0.02f))
            << "background at x " << x << ": " << picture.At(x, py(between)).ToHex();
    const eng::Color slab = picture.At(picture.Width() / 2, py(-3.6f - 0.2f));
    EXPECT_GT(slab.r, 0.8f) << "the floor above the ball is greyed light: " << slab.ToHex();
    EXPECT_NEAR(slab.r, slab.b, 0.02f);
}
