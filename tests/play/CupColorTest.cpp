/*
 * Builds a small floor by hand in a bare world, runs one of the CupColor painters on its root, and
 * reads the resulting colours back from the sprites and labels. Each test makes its own TestFloor,
 * so no paint carries over between cases. The expected colours are either the fixed greys or
 * entries of the palette picked by the map id in the shared play record. That id therefore has to
 * be the same when painting and when checking.
 */
#include "play/CupColor.h"

#include "levels/Tuner.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/PlayDb.h"
#include "play/PlayerCup.h"
#include "platform/scene/World.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using eng::Color;
using eng::GameObject;

namespace {
const Color kGreyImage = Color::Bytes(235, 235, 235);
const Color kGreyText = Color::Bytes(34, 34, 34);
// Unlike the grey text colour, so a label that was never painted can be told from one that was.
const Color kTemplateText = Color::Bytes(1, 2, 3);

// A floor as the templates make it, with `left` and `right` side pieces.
struct TestFloor {
    // Owns every object below; the raw pointers are valid only as long as this world lives.
    eng::World w;
    GameObject* root = nullptr;
    FloorData* fd = nullptr;
    Floor* slab = nullptr;
    PlayerCup* cup = nullptr;

    GameObject* Picture(const char* name, GameObject* parent) {
        GameObject* o = w.CreateObject(name, parent);
        o->AddComponent<eng::SpriteRenderer>();
        // ShadowRgb finds this child by its name, so the name must stay the same in both places.
        w.CreateObject("Shadow", o)->AddComponent<eng::SpriteRenderer>();
        return o;
    }
    GameObject* Label(const char* name) {
        GameObject* o = w.CreateObject(name, root);
        o->AddComponent<eng::Text>()->color = kTemplateText;
        return o;
    }
    TestFloor(size_t left, size_t right, bool high, bool withText) {
        root = w.CreateObject("Floor");
        fd = root->AddComponent<FloorData>();
        fd->FloorImage = Picture("Image", root);
        fd->FakeFloor = Picture("Fake", root);
        // Without text the handle stays empty while the second label is still made, which lets a
        // test tell the two labels' conditions apart.
        if (withText) fd->FloorText = Label("Text");
        fd->DoubleFloorText = Label("Text2");
        GameObject* s = w.CreateObject("Slab", root);
        slab = s->AddComponent<Floor>();
        for (size_t i = 0; i < left; ++i) slab->LeftFallFloor.emplace_back(Picture("L", s));
        for (size_t i = 0; i < right; ++i) slab->RightFallFloor.emplace_back(Picture("R", s));
        GameObject* c = w.CreateObject("Cup", root);
        cup = c->AddComponent<PlayerCup>();
        cup->ifHigh = high;
    }
};

Color Rgb(GameObject* o) {
    // Reads the sprite's colour first and falls back to the label's, so the object must carry one
    // of the two components.
    Color c = o->GetComponent<eng::SpriteRenderer>() ? o->GetComponent<eng::SpriteRenderer>()->color
                                                      : o->GetComponent<eng::Text>()->color;
    c.a = 1;
    return c;
}
Color ShadowRgb(GameObject* o) { return Rgb(o->Find("Shadow")); }
// Alpha is not compared. The tolerance is finer than one byte step (1/255 is about 0.0039), so a
// channel off by one step fails.
void ExpectColor(Color a, Color b, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, 1e-3) << what;
    EXPECT_NEAR(a.g, b.g, 1e-3) << what;
    EXPECT_NEAR(a.b, b.b, 1e-3) << what;
}
// Looks the palette up afresh on each call, so it follows a change of the map id; the id must be a
// valid index.
const auto& Pal() { return Tuner::UIColors[size_t(PlayGameDb().targetMapID)]; }
} // namespace

TEST(CupColor, PaintsAFloorInTheMapColours) {
    PlayGameDb().targetMapID = 2;
    TestFloor f(3, 3, true, true);
    CupColor::ColorTheCup(f.root);
    ExpectColor(Rgb(f.fd->FloorImage.Get()), Pal()[15], "slab");
    ExpectColor(ShadowRgb(f.fd->FloorImage.Get()), Pal()[16], "slab shadow");
    ExpectColor(Rgb(f.fd->FloorText.Get()), Pal()[18], "floor text");
    ExpectColor(Rgb(f.fd->FakeFloor.Get()), Pal()[15], "fake floor of a high cup");
    ExpectColor(Rgb(f.fd->DoubleFloorText.Get()), Pal()[18], "double text");
    // The record outlives the test, so the id is put back for the tests after it; a failed EXPECT
    // does not return early and cannot skip this.
    PlayGameDb().targetMapID = 0;
}

// The right side is walked with its own length: uneven sides are painted in
// full, and a shorter right side is never read past its end.
TEST(CupColor, EachSideIsWalkedWithItsOwnLength) {
    // With {3, 1}, walking the right side by the left's length would read indexes 1 and 2 past its
    // end; with {1, 3} it would leave two right pieces unpainted.
    const struct { size_t left, right; } rows[] = {{3, 3}, {3, 1}, {1, 3}, {0, 2}, {2, 0}};
    for (auto r : rows) {
        TestFloor f(r.left, r.right, false, true);
        CupColor::GrayScaleTheCup(f.root);
        for (auto* side : {&f.slab->LeftFallFloor, &f.slab->RightFallFloor})
            for (auto& p : *side) {
                ExpectColor(Rgb(p.Get()), kGreyImage, "piece, left " + std::to_string(r.left) + " right " + std::to_string(r.right));
                ExpectColor(ShadowRgb(p.Get()), Color::White(), "piece shadow");
            }
    }
}

// The cup is high in both rounds, so the fake floor turns grey each time; only the second label
// depends on the floor text being there.
TEST(CupColor, GreysEveryPartAndKeepsTheTemplateTextWhereThereIsNoLabel) {
    for (bool withText : {true, false}) {
        TestFloor f(2, 2, true, withText);
        CupColor::GrayScaleTheCup(f.root);
        ExpectColor(Rgb(f.fd->FloorImage.Get()), kGreyImage, "slab");
        ExpectColor(ShadowRgb(f.fd->FloorImage.Get()), Color::White(), "slab shadow");
        ExpectColor(Rgb(f.fd->FakeFloor.Get()), kGreyImage, "fake floor");
        if (withText) {
            ExpectColor(Rgb(f.fd->FloorText.Get()), kGreyText, "text");
            ExpectColor(Rgb(f.fd->DoubleFloorText.Get()), kGreyText, "double text");
        } else {
            ExpectColor(Rgb(f.fd->DoubleFloorText.Get()), kTemplateText, "double text without a floor text");
        }
    }
}

// Both the fake floor and its label exist here, so it is the cup's low setting alone that keeps
// them unpainted.
TEST(CupColor, NoFakeFloorForALowCup) {
    TestFloor f(1, 1, false, true);
    CupColor::GrayScaleTheCup(f.root);
    ExpectColor(Rgb(f.fd->FakeFloor.Get()), Color::White(), "the fake floor keeps its colour");
    ExpectColor(Rgb(f.fd->DoubleFloorText.Get()), kTemplateText, "and so does its text");
}

// The start floor begins with its own entries, 13 and 17. After greying, the ordinary painter
// gives it 15, 16 and 18 like any other floor, so the start colours do not come back.
TEST(CupColor, GreyThenRepaintGivesTheNotReachedColours) {
    TestFloor f(2, 2, false, true);
    CupColor::ColorFirstOrLastCup(f.root, false);
    ExpectColor(Rgb(f.fd->FloorImage.Get()), Pal()[13], "start floor slab");
    ExpectColor(Rgb(f.fd->FloorText.Get()), Pal()[17], "start floor text");
    CupColor::GrayScaleTheCup(f.root);
    CupColor::ColorTheCup(f.root);
    ExpectColor(Rgb(f.fd->FloorImage.Get()), Pal()[15], "repainted start floor");
    ExpectColor(ShadowRgb(f.fd->FloorImage.Get()), Pal()[16], "repainted shadow");
    ExpectColor(Rgb(f.fd->FloorText.Get()), Pal()[18], "repainted text");
}

// Passing true selects the top floor, whose slab takes entry 15, where the start floor takes 13.
TEST(CupColor, TopFloorPaintsOnlyItsSlab) {
    TestFloor f(1, 1, false, true);
    CupColor::ColorFirstOrLastCup(f.root, true);
    ExpectColor(Rgb(f.fd->FloorImage.Get()), Pal()[15], "top slab");
    ExpectColor(Rgb(f.fd->FloorText.Get()), kTemplateText, "top text left alone");
    ExpectColor(Rgb(f.slab->LeftFallFloor[0].Get()), Color::White(), "top sides left alone");
}
