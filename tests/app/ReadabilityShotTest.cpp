// Every text a player meets on the main screens stands out from what lies
// behind it: each drawn run's colour against the pixels under its box (the
// frame drawn again without texts) is at least 3:1. The screens are reached
// as a player reaches them, by taps and presses; the lowest contrast of each
// is printed, and the pictures are kept in TAMBLO_KEEP_SHOTS when it is set.
#include "core/GameDb.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/PlayDb.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SceneRenderer.h"
#include "support/DrawnBoxes.h"
#include "support/EndlessEntry.h"
#include "support/GameHarness.h"
#include "support/LevelEntry.h"
#include "support/SavedGame.h"
#include "support/TempDir.h"
#include "support/TextContrast.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using eng::test::ExpectReadable;
using eng::test::GameHarness;

/// Boots on a player's progress and waits out home's intro.
std::unique_ptr<GameHarness> BootOn(eng::test::TempDir& dir, const GameDb* save) {
    if (save) eng::test::PlaceSavedGame(dir.Path(), *save);
    auto g = std::make_unique<GameHarness>(dir.Path());
    g->Seconds(1.5f);
    return g;
}

/// The small hearts under the score stand out from what lies around them, as
/// a player's count of lives: each heart's middle against the pixels just
/// outside the row (left, right, above and below), on the picture just taken
/// of the screen `shot`. The game under them moves; the hearts must read on
/// every side.
void ExpectHeartsShow(GameHarness& g, const std::string& shot) {
    const eng::PixelImage picture = eng::PixelImage::LoadPng((g.DataDir() / (shot + ".png")).string());
    ASSERT_FALSE(picture.Empty());
    std::vector<eng::test::Box> hearts;
    for (const eng::DrawItem& it : eng::SceneRenderer::Current()->LastList().Items())
        if (it.object && it.object->name.starts_with("ExtraLifeLittleHeart")) hearts.push_back(eng::test::BoxOf(it));
    ASSERT_EQ(hearts.size(), 3u) << shot;
    const eng::test::Box &first = hearts.front(), &mid = hearts[1], &last = hearts.back();
    const float cy = (mid.y0 + mid.y1) / 2, cx = (mid.x0 + mid.x1) / 2, gap = mid.Height() * 0.3f;
    const eng::Vec2 around[] = {{first.x0 - gap, cy}, {last.x1 + gap, cy}, {cx, mid.y0 - gap}, {cx, mid.y1 + gap}};
    for (const auto& h : hearts) {
        const eng::Color heart =
            picture.At(static_cast<int>((h.x0 + h.x1) / 2), static_cast<int>(h.y0 + h.Height() * 0.55f));
        for (const eng::Vec2& at : around) {
            const eng::Color back = picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_GE(eng::test::ContrastOf(eng::test::Luminance(heart), eng::test::Luminance(back)),
                      eng::test::kLeastContrast)
                << shot << ": the heart at x " << h.x0 << " against " << at.x << "," << at.y;
        }
    }
}

} // namespace

TEST(Readability, HomeAndALevelsBar) {
    eng::test::TempDir dir;
    auto g = BootOn(dir, nullptr);
    ExpectReadable(*g, "home");
    eng::test::LeaveHome(*g);
    eng::test::PressLevel(*g, 0);
    g->Seconds(3);
    ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::Game);
    ExpectReadable(*g, "level_hud");
}

// Each map with its boss level unlocked and won: the boss button shows its
// label on its face in the map's decoration colour.
TEST(Readability, EveryMapWithItsBossWon) {
    const auto cut = Tuner::DefaultBossPlace;
    for (int m = 0; m < Tuner::MapCount; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        eng::test::TempDir dir;
        GameDb save = eng::test::PlayedUpTo(std::min(cut[static_cast<size_t>(m)] + 1, GameDb::LevelCount - 1));
        save.LiqueurOpen[static_cast<size_t>(m)] = 2;
        auto g = BootOn(dir, &save);
        eng::test::LeaveHome(*g);
        GameDb& db = PlayGameDb();
        for (int i = 0; i < Tuner::MapCount && db.targetMapID > m; ++i) {
            ASSERT_TRUE(g->Press("/NoBlurCanvus/MapArrows/LeftButton"));
            ASSERT_TRUE(eng::test::UntilUnlocked(*g));
        }
        ASSERT_EQ(db.targetMapID, m);
        g->Seconds(1.5f); // the buttons pop in
        ExpectReadable(*g, "map" + std::to_string(m + 1));
    }
}

TEST(Readability, EndlessBarAndGameOver) {
    eng::test::TempDir dir;
    auto g = BootOn(dir, nullptr);
    ASSERT_NE(eng::test::EnterEndless(*g), nullptr);
    ExpectReadable(*g, "endless_hud");
    ExpectHeartsShow(*g, "endless_hud"); // three empty hearts, black
    const std::string result = "/GameScene/View/UICanvas/EndlessUI/ResultButton:active";
    for (int i = 0; i < 40 && g->Value(result) != true; ++i) {
        g->Tap({0, 0});
        g->Seconds(1);
    }
    ASSERT_EQ(g->Value(result), true) << "the run ended";
    g->Seconds(1);
    ExpectReadable(*g, "game_over");
    ExpectHeartsShow(*g, "game_over");
}

// The options board over home, and the cocktail collection over the map of a
// player with two cocktails.
TEST(Readability, OptionsBoardAndCollection) {
    eng::test::TempDir dir;
    const GameDb save = eng::test::PlayedUpTo(12);
    auto g = BootOn(dir, &save);
    ASSERT_TRUE(g->Press("/NoBlurCanvus/Home/BlandButton/OptionButton"));
    g->Seconds(1.5f);
    ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::OptionBoard);
    ExpectReadable(*g, "options_board");
    g->app().ScriptBack();
    g->Seconds(1.5f);
    eng::test::LeaveHome(*g);
    ASSERT_TRUE(g->Press("/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/CollectionButton"));
    g->Seconds(1.5f);
    ASSERT_EQ(GameScene::instance->SceneStatus, GameScene::StayInScene::Collection);
    ExpectReadable(*g, "collection");
}
