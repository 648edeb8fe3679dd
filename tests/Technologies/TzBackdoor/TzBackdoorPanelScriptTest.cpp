// The knob, the panel and the password keyboard in the booted game on the
// map, under the ad banner, reached as a player does and drawn headless.
// Set TAMBLO_SHOT_DIR to keep the pictures.
#include "Technologies/TzBackdoor/TzBackdoorKnobScript.h"
#include "Technologies/TzBackdoor/TzBackdoorPanelScript.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/BackdoorInGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class TzBackdoorInGame : public testsupport::BackdoorInGame {
protected:
    void SetUp() override { Boot(); }
    // Saves the current picture in the chosen directory, or in the game's data directory when none
    // is set. The size check rejects an empty or cut-off file; it does not judge what the picture
    // shows.
    void Shot(const char* name) {
        const char* dir = std::getenv("TAMBLO_SHOT_DIR");
        std::filesystem::path out = std::filesystem::path(dir ? dir : game->DataDir().string()) / name;
        ASSERT_TRUE(game->app().Screenshot(out.string()));
        EXPECT_GT(std::filesystem::file_size(out), 1000u);
    }
    /// The lowest and highest canvas y of an object's box.
    static std::pair<float, float> Span(const std::string& path, eng::World& world) {
        eng::GameObject* o = world.Find(path);
        auto* rt = o ? o->GetComponent<eng::RectTransform>() : nullptr;
        // A missing object, or one without a RectTransform, yields {0, 0} rather than a crash, so
        // callers that depend on the object should check for it separately.
        if (!rt) return {0, 0};
        auto c = rt->CanvasCorners();
        float lo = c[0].y, hi = c[0].y;
        for (auto p : c) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        return {lo, hi};
    }
    // The strip's upper edge in canvas units, where y grows upwards; whatever has to stay clear of
    // the ad must have its lowest y at or above this.
    float BannerTop() { return Span("/AdBanner/Strip", game->world()).second; }
};

TEST_F(TzBackdoorInGame, TheKnobShowsItsWholeLabelOnScreen) {
    OpenCollection();
    ShowKnob();
    Shot("backdoor_knob.png");
    TzBackdoorKnobScript* knob = TechMgr::Backdoor()->knobScript.Get();
    const eng::DrawItem* label = nullptr;
    // Searches what the renderer drew last rather than the scene objects, so a label that exists
    // but was hidden or left out of the frame is not found.
    for (const eng::DrawItem& it : eng::SceneRenderer::Current()->LastList().Items())
        if (it.kind == eng::DrawItem::Kind::Text && it.text.text == knob->Label()) label = &it;
    ASSERT_NE(label, nullptr) << "the label is drawn";
    const float w = static_cast<float>(eng::Screen::Width()), h = static_cast<float>(eng::Screen::Height());
    // The corners of a draw item are in pixels, hence the comparison with the screen size rather
    // than with the canvas.
    for (eng::Vec2 c : label->corners) {
        EXPECT_GE(c.x, 0);
        EXPECT_LE(c.x, w);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.y, h);
    }
    // Its lines, unwrapped, fit the box they are drawn in, at a size one reads.
    const eng::Vec2 natural = eng::SceneRenderer::MeasureText(*knob->text.Get(), 0) * eng::Screen::PixelsPerUnit();
    // Measured text is in canvas units and was scaled to pixels above to match the box. The extra
    // pixel leaves room for rounding.
    EXPECT_LE(natural.x, label->text.box.x + 1);
    EXPECT_LE(natural.y, label->text.box.y + 1);
    EXPECT_GE(label->text.fontSize, 14.f);
    // And the box lies on the knob.
    auto box = knob->knobButton->CanvasCorners();
    auto inner = knob->text->gameObject()->GetComponent<eng::RectTransform>()->CanvasCorners();
    // Corners 0 and 2 lie diagonally opposite, so their minimum and maximum give the edges of each
    // box. The left and the upper edge of the text are held inside the knob.
    EXPECT_GE(std::min({inner[0].x, inner[2].x}), std::min({box[0].x, box[2].x}));
    EXPECT_LE(std::max({inner[0].y, inner[2].y}), std::max({box[0].y, box[2].y}));
}

TEST_F(TzBackdoorInGame, ThePanelsListAndThePasswordLineStayAboveTheBanner) {
    OpenCollection();
    ShowKnob();
    OpenPanel();
    // Sections start collapsed, so two are opened first to fill the list with rows.
    for (const char* title : {"[ TzDatastore ]", "[ TzBackdoor ]"}) TapRow(title);
    // The canvas has its origin in the middle, so its bottom lies at minus half the reference
    // height. A strip top above that means the banner takes up room, without which the comparisons
    // below would show little.
    ASSERT_GT(BannerTop(), -eng::Screen::kReferenceHeight / 2) << "the map shows the banner";
    TzBackdoorPanelScript* panel = TechMgr::Backdoor()->prefabCtrl.Get();
    EXPECT_GE(Span(panel->list->gameObject()->Path(), game->world()).first, BannerTop())
        << "the list, and so its last rows scrolled into view, ends above the banner";
    Shot("backdoor_panel.png");

    TapRow("backdoor api test");
    game->Frames(5);
    // The keyboard is looked up before its span is measured, because a missing object would give a
    // span of zero.
    ASSERT_NE(game->world().Find("/NativeKeyboard/Bar/Text"), nullptr) << "the password keyboard is open";
    EXPECT_GE(Span("/NativeKeyboard/Bar/Text", game->world()).first, BannerTop());
    Shot("keyboard_entry.png");
}

} // namespace
