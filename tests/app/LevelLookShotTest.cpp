// Pictures of level play as a player sees it, on the screens it must read
// on: edge floors at 9:16 and 9:21, the floor-kind label, the top glass under
// the level and try lines. Kept in TAMBLO_KEEP_SHOTS when it is set.
#include "play/PlayScene.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Screen.h"
#include "support/DrawnBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

namespace {
using eng::GameObject;
using play::test::PlayScene;

std::filesystem::path Shot(PlayScene& s, const char* name) {
    auto png = s.game.DataDir() / name;
    EXPECT_TRUE(s.game.app().Screenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return png;
}
} // namespace

// Named pixels at the screen's edges on the slab rows: a shelf piece where
// the side stands, the wall behind where it is missing.
TEST(LevelLookShot, EdgeFloorsAtNineBySixteenAndTwentyOne) {
    for (auto [size, name, height] : {std::tuple{"540x960", "edge_floor_9x16.png", 960},
                                      std::tuple{"540x1260", "edge_floor_9x21.png", 1260}}) {
        SCOPED_TRACE(size);
        PlayScene s(7, {"--size", size});
        s.Enter(21); // level 22: floor 2 lacks its right side, floor 3 its left
        s.game.Seconds(0.5f);
        const eng::PixelImage picture = eng::PixelImage::LoadPng(Shot(s, name).string());
        ASSERT_EQ(picture.Height(), height);
        const float perUnit = static_cast<float>(height) / 22.72f;
        auto row = [&](size_t floor) {
            float slabMid = s.CupAt(floor)->Floor->transform.position().y - 0.2f;
            return static_cast<int>(static_cast<float>(height) / 2 - slabMid * perUnit);
        };
        const eng::Color shelf = picture.At(picture.Width() / 2, row(1)); // floor 1: whole
        const int left = 8, right = picture.Width() - 8;
        struct Edge { size_t floor; int x; bool standing; };
        for (Edge e : {Edge{1, left, true}, Edge{1, right, true}, Edge{2, left, true}, Edge{2, right, false},
                       Edge{3, left, false}, Edge{3, right, true}}) {
            const eng::Color c = picture.At(e.x, row(e.floor));
            EXPECT_EQ(eng::test::Near(c, shelf, 0.06f), e.standing)
                << "floor " << e.floor << " at x " << e.x << ": " << c.ToHex() << ", the shelf " << shelf.ToHex();
        }
    }
}

TEST(LevelLookShot, FloorKindLabel) {
    PlayScene s;
    s.Enter(3); // level 4, "Jumpy Glass"
    s.game.Seconds(0.5f);
    Shot(s, "floor_label.png");
}

TEST(LevelLookShot, TopGlass) {
    PlayScene s;
    s.Enter(1); // level 2: the top glass three floors up, under the level and try lines
    s.game.Seconds(0.5f);
    Shot(s, "top_glass.png");
}

// The level line's shadow falls below its white letters, as every shadow of
// the game does: the rows just above the letters are the wall behind, the
// rows just below are darkened.
TEST(LevelLookShot, TheLevelLineCastsItsShadowDownward) {
    PlayScene s;
    s.Enter(0);
    s.game.Seconds(0.5f);
    const eng::PixelImage p = eng::PixelImage::LoadPng(Shot(s, "level_line.png").string());
    const float ppu = static_cast<float>(p.Height()) / 2272.f;
    // The line's box at the top: 420 units wide, ending 60 right of the middle
    // (the try line beyond it is not white).
    const int bx0 = static_cast<int>(p.Width() / 2.f - 360 * ppu), bx1 = static_cast<int>(p.Width() / 2.f + 60 * ppu);
    const int by0 = 0, by1 = static_cast<int>(200 * ppu);
    int top = by1, bottom = by0, gx0 = bx1, gx1 = bx0;
    for (int y = by0; y < by1; ++y)
        for (int x = bx0; x < bx1; ++x)
            if (eng::Color c = p.At(x, y); c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                gx0 = std::min(gx0, x), gx1 = std::max(gx1, x);
            }
    ASSERT_LT(top, bottom) << "no white letters in the level line's box";
    // Darker than the wall beside the letters on the same row by a shadow's share.
    auto darkened = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            const eng::Color wall = p.At(gx0 - 6, y);
            for (int x = gx0; x <= gx1; ++x) {
                const eng::Color c = p.At(x, y);
                if (c.r + c.g + c.b < wall.r + wall.g + wall.b - 0.08f) ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(darkened(top - 5, top), 0) << "a shadow above the letters";
    EXPECT_GT(darkened(bottom + 1, bottom + 6), 10) << "no shadow below the letters";
}

// In a boss level the "#0N" ribbon lies between the floors' glasses at every
// aspect: it covers none of the glasses on screen.
TEST(LevelLookShot, TheBossRibbonCoversNoGlass) {
    for (const char* size : {"540x960", "540x1170", "540x1260"}) {
        SCOPED_TRACE(size);
        PlayScene s(7, {"--size", size});
        s.Enter(9); // level 10, the first boss
        s.game.Seconds(2.0f);
        GameObject* ribbon = s.game.world().Find("/GameScene/View/UICanvas/UIObjects/BossLevelUIGroup/BossBanner");
        ASSERT_NE(ribbon, nullptr);
        ASSERT_TRUE(ribbon->activeInHierarchy());
        std::vector<const GameObject*> glasses;
        for (auto& cup : BuildFloors::instance->cupList)
            if (auto* fd = cup ? cup->GetComponentInParent<FloorData>() : nullptr; fd && fd->CupImage)
                glasses.push_back(fd->CupImage.Get());
        ASSERT_GE(glasses.size(), 3u);
        eng::DrawList list;
        list.Build(s.game.world());
        std::vector<eng::test::Box> ribbonBoxes, glassBoxes;
        const eng::test::Box screen{0, 0, float(eng::Screen::Width()), float(eng::Screen::Height())};
        for (const eng::DrawItem& it : list.Items()) {
            if (eng::test::Under(it.object, ribbon)) ribbonBoxes.push_back(eng::test::BoxOf(it));
            if (std::find(glasses.begin(), glasses.end(), it.object) != glasses.end() &&
                eng::test::Overlap(eng::test::BoxOf(it), screen))
                glassBoxes.push_back(eng::test::BoxOf(it));
        }
        ASSERT_FALSE(ribbonBoxes.empty());
        ASSERT_GE(glassBoxes.size(), 3u) << "glasses on screen";
        for (const auto& r : ribbonBoxes)
            for (const auto& g : glassBoxes)
                EXPECT_FALSE(eng::test::Overlap(r, g)) << "ribbon piece at y " << r.y0 << ".." << r.y1 << " over a glass at y "
                                                       << g.y0 << ".." << g.y1;
    }
}
