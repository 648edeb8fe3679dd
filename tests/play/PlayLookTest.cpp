// What a player must be able to see in level play: the grey of a lost try,
// the floor-kind label clear of the bottle shelf, the top glass clear of the
// level and try lines, on every screen from 9:16 to 9:21.

#include "PlayScene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <algorithm>

using play::test::PlayScene;

namespace {
/// Lowest and highest y of a UI object's box, layout units from the screen centre.
std::pair<float, float> Band(eng::GameObject* o) {
    auto c = o->GetComponent<eng::RectTransform>()->CanvasCorners();
    float lo = c[0].y, hi = c[0].y;
    for (auto& p : c) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    return {lo, hi};
}
/// The top of a cup's glass picture, layout units from the screen centre.
float GlassTop(eng::GameObject* cup) {
    eng::GameObject* glass = cup->Find("Glass");
    auto* sprite = glass->GetComponent<eng::SpriteRenderer>();
    float scale = glass->transform.WorldMatrix().ApplyVector({0, 1}).y;
    return (glass->transform.position().y + sprite->size.y / 2 * scale) * 100;
}
eng::Color ColorOf(const eng::Handle<eng::GameObject>& o) { return o->GetComponent<eng::Graphic>()->color; }
} // namespace

// A lost try greys the background, and nothing of the bar's backdrop is drawn
// over that grey; the restart brings the backdrop and the map's colour back.
TEST(PlayLook, ALostTryShowsItsGreyBackground) {
    PlayScene s;
    s.Enter(1);
    GameScene& view = *GameScene::instance;
    eng::GameObject* canvas = view.BGPanel->Parent();
    eng::GameObject* backdrop = canvas->Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->activeInHierarchy());
    const eng::Color bg = ColorOf(view.BGPanel);
    ASSERT_TRUE(s.MissAShot());
    s.game.Frames(1);
    const eng::Color grey = eng::Color::Bytes(23, 23, 23);
    EXPECT_EQ(ColorOf(view.BGPanel).ToHex(), grey.ToHex());
    // Every picture of the game canvas still drawn is the grey itself.
    for (eng::GameObject* child : canvas->Children()) {
        if (!child->activeInHierarchy()) continue;
        SCOPED_TRACE(child->Path());
        auto* g = child->GetComponent<eng::Graphic>();
        ASSERT_NE(g, nullptr) << "drawn over the grey";
        EXPECT_EQ(g->color.ToHex(), grey.ToHex());
    }
    EXPECT_FALSE(backdrop->activeSelf());
    ASSERT_TRUE(s.RunUntil([] { return GlassBall::instance && GlassBall::instance->inCup && !GameScene::GameOver; }, 120));
    EXPECT_TRUE(backdrop->activeSelf()) << "the restart brings the bar back";
    EXPECT_EQ(ColorOf(view.BGPanel).ToHex(), bg.ToHex());
}

// The label that names a level's new floor kind stands clear of the bottle
// shelf of the backdrop (bottles and plank), on every level that has one.
TEST(PlayLook, TheFloorKindLabelClearsTheBottleShelf) {
    for (int level : {3, 5, 11, 17, 20, 25}) {
        PlayScene s;
        SCOPED_TRACE("level " + std::to_string(level + 1) + " " + Tuner::LevelList.at(level).specialName);
        s.Enter(level);
        s.game.Frames(2);
        eng::GameObject* label = BuildFloors::instance->SpecialText.Get();
        auto* text = label->GetComponent<eng::Text>();
        ASSERT_FALSE(text->text.empty());
        const float y = label->transform.position().y * 100, half = text->fontSize / 2;
        eng::GameObject* shelves = s.game.world().Find("/GameScene/View/GameCanvas/Backdrop/Shelves");
        ASSERT_NE(shelves, nullptr);
        for (eng::GameObject* part : shelves->Children()) {
            auto [lo, hi] = Band(part);
            EXPECT_TRUE(y + half < lo || y - half > hi) << part->name << " spans " << lo << ".." << hi << ", the label "
                                                         << y - half << ".." << y + half;
        }
    }
}

// The top glass three floors up (level 2, at its start) stands below the level
// and try lines, whatever the screen's width.
TEST(PlayLook, TheTopGlassStaysBelowTheLevelAndTryLines) {
    for (const char* size : {"540x960", "540x1170", "540x1260"}) {
        SCOPED_TRACE(size);
        PlayScene s(7, {"--size", size});
        s.Enter(1);
        eng::GameObject* top = BuildFloors::instance->cupList.back().Get();
        ASSERT_EQ(top, BuildFloors::instance->cupList.at(3).Get()) << "four floors, all laid";
        const float glassTop = GlassTop(top);
        for (const auto& line : {GameScene::instance->TopLevelText, GameScene::instance->TopTryText}) {
            SCOPED_TRACE(line->name);
            EXPECT_TRUE(line->activeInHierarchy());
            EXPECT_LT(glassTop, Band(line.Get()).first);
            EXPECT_LT(Band(line.Get()).second, 2272.f / 2) << "on screen";
        }
    }
}
