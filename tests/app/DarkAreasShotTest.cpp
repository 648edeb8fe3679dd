// Pictures of a bot's play sampled every second, where dark overlays could
// black out the screen: endless runs through dark boss areas (one reached by
// a balloon ride) and the tall level 75 up to its cocktail. The play area is
// never near-black; where a dark area's overlay stands, the ice cube and the
// glass it rests in stay lit. Kept in TAMBLO_KEEP_SHOTS when it is set.
#include "core/GameScene.h"
#include "endless/GlassBallInfinity.h"
#include "levels/Tuner.h"
#include "platform/render/PixelImage.h"
#include "play/DarkAreaBar.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/PlayerCup.h"
#include "support/DrawnBoxes.h"
#include "support/GameHarness.h"
#include "support/SavedGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {
using eng::test::Box;
using eng::test::GameHarness;

float Lum(const eng::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

/// Mean and peak brightness over a box of the picture (clipped to it).
struct Light {
    float mean = 0, peak = 0;
    bool seen = false; ///< the box has pixels on the picture
};
Light LightIn(const eng::PixelImage& p, Box b) {
    const int x0 = std::max(0, static_cast<int>(b.x0)), x1 = std::min(p.Width() - 1, static_cast<int>(b.x1));
    const int y0 = std::max(0, static_cast<int>(b.y0)), y1 = std::min(p.Height() - 1, static_cast<int>(b.y1));
    Light l;
    if (x1 - x0 < 2 || y1 - y0 < 2) return l;
    double sum = 0;
    int n = 0;
    for (int y = y0; y <= y1; y += 2)
        for (int x = x0; x <= x1; x += 2) {
            const float v = Lum(p.At(x, y));
            sum += v;
            l.peak = std::max(l.peak, v);
            ++n;
        }
    l.mean = static_cast<float>(sum / n);
    l.seen = true;
    return l;
}

std::optional<Box> Drawn(eng::World& w, const eng::GameObject* o) {
    if (!o) return std::nullopt;
    eng::DrawList list;
    list.Build(w);
    for (const auto& it : list.Items())
        if (it.object == o) return eng::test::BoxOf(it);
    return std::nullopt;
}

/// The box of `o` as drawn, unless art other than the dark overlay (or
/// `clear`, a see-through glass) is drawn over it, such as a curtain or a
/// screen sliding in: such a cover is meant to hide it.
std::optional<Box> DrawnUncovered(eng::World& w, const eng::GameObject* o, const eng::GameObject* clear = nullptr) {
    if (!o) return std::nullopt;
    eng::DrawList list;
    list.Build(w);
    const eng::GameObject* overlay = DarkAreaBar::instance ? DarkAreaBar::instance->DarkArea.Get() : nullptr;
    const auto& items = list.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].object != o) continue;
        const Box box = eng::test::BoxOf(items[i]);
        for (size_t j = i + 1; j < items.size(); ++j) {
            const eng::GameObject* top = items[j].object;
            if (top && !eng::test::Under(top, overlay) && !eng::test::Under(top, o) && top != clear &&
                items[j].color.a > 0.5f &&
                eng::test::Overlap(box, eng::test::BoxOf(items[j])))
                return std::nullopt;
        }
        return box;
    }
    return std::nullopt;
}

eng::PixelImage Shot(GameHarness& game, const std::string& name) {
    auto png = game.DataDir() / name;
    EXPECT_TRUE(game.app().Screenshot(png.string()));
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return eng::PixelImage::LoadPng(png.string());
}

/// The band between the HUD and the banner, where the floors are played.
Box PlayBand(const eng::PixelImage& p) {
    return {0, p.Height() * 0.2f, static_cast<float>(p.Width()), p.Height() * 0.85f};
}

constexpr float kNearBlack = 0.08f; // a normal play area is about 0.2, a half-dark one 0.13
constexpr float kLitCube = 0.5f;
constexpr float kLitGlass = 0.2f;

/// What one sample must show: the play area not near-black, and the ball and
/// the glass it rests in lit. `what` names the sample in failures.
void ExpectLit(GameHarness& game, const eng::PixelImage& p, eng::GameObject* cube, eng::GameObject* glass,
               const std::string& what) {
    const Light band = LightIn(p, PlayBand(p));
    EXPECT_GE(band.mean, kNearBlack) << what << ": the play area is near-black";
    if (auto box = DrawnUncovered(game.world(), cube, glass); box && box->Width() > 4) {
        const Light l = LightIn(p, *box);
        if (l.seen) {
            EXPECT_GE(l.peak, kLitCube) << what << ": the ice cube is in the dark";
        }
    }
    if (auto box = DrawnUncovered(game.world(), glass); box && box->Width() > 4) {
        const Light l = LightIn(p, *box);
        if (l.seen) {
            EXPECT_GE(l.peak, kLitGlass) << what << ": the ball's glass is in the dark";
        }
    }
}

eng::GameObject* GlassOf(const eng::Handle<eng::GameObject>& cup) {
    auto* fd = cup && cup->Parent() ? cup->Parent()->GetComponent<FloorData>() : nullptr;
    return fd ? fd->CupImage.Get() : nullptr;
}

struct EndlessCase {
    int seed;
    int seconds;
    const char* what;
};
} // namespace

// Seed 5 climbs past floor 37 (world height 200, where an unused overlay
// once waited) and through a dark boss area; seed 6 rides a balloon into one.
TEST(DarkAreasShot, EndlessBotThroughDarkBossAreasSeesNoBlackScreen) {
    const EndlessCase cases[] = {
        {5, 100, "first dark boss area"},
        {6, 90, "a balloon ride into a dark boss area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("seed ") + std::to_string(c.seed) + ", " + c.what);
        GameHarness game{{}, {"--autoplay", "endless", "--seed", std::to_string(c.seed), "--size", "270x585"}};
        bool inDarkArea = false, rodeIntoDark = false;
        int ridesOutside = 0; // rides taken when last seen resting outside a dark area
        for (int s = 1; s <= c.seconds; ++s) {
            game.Seconds(1);
            GlassBallInfinity* ball = GlassBallInfinity::instance;
            const auto p = Shot(game, "endless_" + std::to_string(c.seed) + "_" + std::to_string(s) + ".png");
            PlayerCup* pc = ball ? ball->Cup() : nullptr;
            const int rides = ball ? ball->rocketCount + ball->balloonCount : 0;
            if (pc && pc->ifDark) {
                inDarkArea = true;
                rodeIntoDark = rodeIntoDark || rides > ridesOutside;
            } else if (ball && ball->inCup) {
                ridesOutside = rides;
            }
            ExpectLit(game, p, ball ? ball->GlassBallImage.Get() : nullptr,
                      ball && ball->inCup ? GlassOf(ball->TheCup) : nullptr,
                      "second " + std::to_string(s) + " at score " + std::to_string(GlassBallInfinity::gamePoint));
        }
        EXPECT_TRUE(inDarkArea) << "the bot reached a dark boss area";
        if (c.seed == 6) {
            EXPECT_TRUE(rodeIntoDark) << "the balloon ride landed in the dark area";
        }
    }
}

namespace {
bool InTopGlass(const GlassBall* ball, const char* floorPrefix) {
    const eng::GameObject* cup = ball && ball->inCup ? ball->TheCup.Get() : nullptr;
    return cup && cup->Parent() && cup->Parent()->name.rfind(floorPrefix, 0) == 0;
}
} // namespace

// Tall levels, up their top floors and through the pour: 75, the tallest
// and no dark level, climbs higher than an overlay parked in the template
// could stand; 50 is the tallest dark one, whose overlay darkens its top
// until the cube lands at its dark start and the cube's light takes over.
// (A revive offer's veil is no play area.)
TEST(DarkAreasShot, TallLevelsToTheirCocktailSeeNoBlackScreen) {
    const struct {
        int level; // 1-based, as the player sees it
        bool dark;
    } cases[] = {{75, false}, {50, true}};
    for (const auto& c : cases) {
        const std::string name = "level" + std::to_string(c.level);
        SCOPED_TRACE(name);
        eng::test::TempDir dir;
        eng::test::PlaceSavedGame(dir.Path(), eng::test::PlayedUpTo(c.level - 1));
        GameHarness game{dir.Path(), {"--autoplay", "--size", "270x585"}};
        ASSERT_EQ(Tuner::LevelList.size(), 90u);
        EXPECT_EQ(Tuner::LevelList[static_cast<size_t>(c.level - 1)].ifDark, c.dark);
        int poured = -1;
        for (int s = 1; s <= 420 && (poured < 0 || s <= poured + 4); ++s) {
            game.Seconds(1);
            GlassBall* ball = GlassBall::instance;
            if (!ball || !GameScene::isInLevelMode || GameScene::instance->SceneStatus != GameScene::StayInScene::Game) continue;
            if (poured < 0 && InTopGlass(ball, "FloorCocktail")) poured = s;
            const auto p = Shot(game, name + "_" + std::to_string(s) + ".png");
            ExpectLit(game, p, ball->GlassBallImage.Get(), ball->inCup ? GlassOf(ball->TheCup) : nullptr,
                      "second " + std::to_string(s));
        }
        EXPECT_GE(poured, 0) << "the bot won the level";
    }
}

// After a won ordinary level the ice cube rests in the top glass's bowl, not
// down at its foot behind the stem. The bot wins levels 1 and 2.
TEST(DarkAreasShot, WonLevelsCubeRestsInTheTopGlassBowl) {
    GameHarness game{{}, {"--autoplay"}};
    int won = 0;
    for (int f = 0; f < 60 * 120 && won < 2; ++f) {
        game.Frames(1);
        GlassBall* ball = GlassBall::instance;
        if (!InTopGlass(ball, "FloorEnd")) continue;
        ++won;
        SCOPED_TRACE("win " + std::to_string(won));
        game.Seconds(0.5f);
        ASSERT_TRUE(InTopGlass(ball, "FloorEnd")) << "the cube stays in the top glass";
        const auto p = Shot(game, "won_level_" + std::to_string(won) + "_cube_in_bowl.png");
        auto cube = Drawn(game.world(), ball->GlassBallImage.Get());
        auto glass = Drawn(game.world(), GlassOf(ball->TheCup));
        ASSERT_TRUE(cube && glass);
        // The goblet's bowl: rows 8..168 and columns 10..230 of its 240x300 art.
        const Box bowl{glass->x0 + glass->Width() * 10 / 240, glass->y0 + glass->Height() * 8 / 300,
                       glass->x0 + glass->Width() * 230 / 240, glass->y0 + glass->Height() * 168 / 300};
        EXPECT_TRUE(eng::test::Inside(*cube, bowl))
            << "cube " << cube->x0 << "," << cube->y0 << " - " << cube->x1 << "," << cube->y1 << "; bowl " << bowl.x0
            << "," << bowl.y0 << " - " << bowl.x1 << "," << bowl.y1;
        EXPECT_GE(LightIn(p, *cube).peak, kLitCube) << "the cube shows through the glass";
        // On to the next level, a new ball, before looking again.
        for (int g = 0; g < 60 * 30 && GlassBall::instance == ball; ++g) game.Frames(1);
    }
    EXPECT_EQ(won, 2) << "the bot won levels 1 and 2";
}
