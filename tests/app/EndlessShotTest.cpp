// Pictures of endless effects as a player sees them: the combo ring filling
// with its text over the ball, "LIFE+1" with three hearts, and a revive with
// a life under way. Kept in TAMBLO_KEEP_SHOTS when it is set.
#include "core/GameScene.h"
#include "play/PlayerCup.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "platform/ui/Text.h"
#include "platform/render/PixelImage.h"
#include "support/EndlessEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
using eng::test::GameHarness;

std::filesystem::path Shot(GameHarness& game, const char* name) {
    auto png = game.DataDir() / name;
    EXPECT_TRUE(game.app().Screenshot(png.string()));
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return png;
}
/// The picture's pixel at a point of the reference canvas (y up, centre 0).
eng::Color PixelAt(const eng::PixelImage& p, eng::Vec2 canvas) {
    const float s = static_cast<float>(p.Height()) / 2272.f;
    return p.At(static_cast<int>(p.Width() / 2 + canvas.x * s), static_cast<int>(p.Height() / 2 - canvas.y * s));
}
// The small hearts, 70 units apart under the score line.
eng::Vec2 Heart(int i) { return {-70.f + 70.f * i, 790}; }
} // namespace

TEST(EndlessShot, ComboRingFillingAndLifeWithThreeHearts) {
    GameHarness game;
    GlassBallInfinity* ball = eng::test::EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    GlassBallInfinity::keepCombo = true;
    for (int k = 0; k < 6; ++k) ball->ComboStep(true);
    game.Seconds(0.4f);
    const auto ring = eng::PixelImage::LoadPng(Shot(game, "endless_combo_ring.png").string());
    for (int i = 0; i < 3; ++i) EXPECT_LT(PixelAt(ring, Heart(i)).r, 0.2f) << "heart " << i << " black: no life yet";

    for (int k = 0; k < 30; ++k) ball->ComboStep(true);
    game.Seconds(0.5f);
    EXPECT_EQ(GlassBallInfinity::extraLife, 3);
    const auto lives = eng::PixelImage::LoadPng(Shot(game, "endless_life_three_hearts.png").string());
    for (int i = 0; i < 3; ++i) EXPECT_GT(PixelAt(lives, Heart(i)).r, 0.9f) << "heart " << i << " white: a life held";
}

TEST(EndlessShot, ReviveWithALife) {
    GameHarness game;
    GlassBallInfinity* ball = eng::test::EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    eng::test::GiveLives(*ball, 1);
    ASSERT_TRUE(eng::test::TapForAMiss(game, *ball));
    for (int f = 0; f < 600 && !ball->reviving; ++f) game.Frames(1);
    ASSERT_TRUE(ball->reviving);
    game.Seconds(0.5f);
    const auto p = eng::PixelImage::LoadPng(Shot(game, "endless_revive.png").string());
    EXPECT_LT(PixelAt(p, Heart(0)).r, 0.2f) << "the life is spent";
}

// A boss area as the bot meets it (--autoplay endless): the picture is taken
// when the ball rests in the area's first cups.
TEST(EndlessShot, BossArea) {
    GameHarness game{{}, {"--autoplay", "endless", "--seed", "9"}};
    auto inBoss = [] {
        GlassBallInfinity* b = GlassBallInfinity::instance;
        PlayerCup* pc = b && b->inCup ? b->Cup() : nullptr;
        return pc && pc->inBoss && pc->ifEdge;
    };
    for (int f = 0; f < 60 * 600 && !inBoss(); ++f) game.Frames(1);
    ASSERT_TRUE(inBoss()) << "the bot reached an edged boss area";
    game.Seconds(0.5f);
    const auto p = eng::PixelImage::LoadPng(Shot(game, "endless_boss_area.png").string());
    // Edged floors are narrowed: beside the screen's edge, a floor's slab leaves the background.
    PlayerCup* pc = GlassBallInfinity::instance->Cup();
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(pc->fallable);
    EXPECT_NEAR(pc->Floor->transform.localScale.x, 0.7f, 1e-4);
}

namespace {
std::string TextOf(const eng::Handle<eng::GameObject>& h) {
    const auto* t = h ? h->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : std::string("(none)");
}
} // namespace

// The line under the hearts after the "New Best" flash: while the run is
// above the best stored before it, the run's score is the best, also when
// the game over's veil shows it beside "BEST: ".
TEST(EndlessShot, BestLineAfterTheNewBestFlashShowsTheRunsScore) {
    GameHarness game;
    GlassBallInfinity* ball = eng::test::EnterEndless(game);
    ASSERT_NE(ball, nullptr);
    GameScene* view = GameScene::instance;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextOf(view->NewHighText), "BEST: 0");
    game.Tap({0, 0}); // the first glass's shot lands in the next one
    game.Seconds(1);
    ASSERT_EQ(GlassBallInfinity::gamePoint, 1);
    EXPECT_EQ(TextOf(view->NewHighText), "New Best");
    game.Seconds(7.5f);
    EXPECT_EQ(TextOf(view->NewHighText), "Best: 1") << "the stored best is still 0: the run's 1 is the best";

    ASSERT_TRUE(eng::test::TapForAMiss(game, *ball));
    for (int f = 0; f < 60 * 5 && !GameScene::GameOver; ++f) game.Frames(1);
    ASSERT_TRUE(GameScene::GameOver) << "no life left: the run is over";
    game.Seconds(1.5f);
    ASSERT_NE(CreateLevelInfinity::instance, nullptr);
    EXPECT_EQ(TextOf(CreateLevelInfinity::instance->HighPoint), "BEST: 1");
    EXPECT_EQ(TextOf(view->NewHighText), "Best: 1") << "the line under the hearts agrees with the veil";
    Shot(game, "endless_game_over_best_line.png");
}
