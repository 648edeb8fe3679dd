#include "PanelScene.h"
#include "core/Look.h"
#include "platform/native/NativeHelper.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SceneRenderer.h"
#include "platform/storage/Files.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "support/DrawnBoxes.h"
#include "play/Bland.h"
#include "play/EffecttRing.h"
#include "ui/Dimmer.h"
#include "ui/MapGroup.h"
#include "levels/Tuner.h"
#include "support/DrawnBoxes.h"
#include "support/TextContrast.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

using namespace eng;
using namespace paneltest;

namespace {
class PostcardTest : public PanelScene {
protected:
    /// Runs the map pass of map m until the card waits.
    void PassMap(int m) {
        // Index and lock are set by hand because no level is played here. The index counts from 0,
        // so PassMap(2) passes the map whose card is postcard/map3.
        Db().targetMapID = m;
        GameScene::changing = true;
        canvas->StartRoutine(canvas->MapPassAni());
    }
    // Counts 60 frames to the second, so the default limit allows 360. A card already waiting
    // costs no frame, and one that fails to come gives false instead of an endless loop.
    bool UntilWaiting(float limit = 6) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !canvas->PostCardWaiting(); ++i) g->Frames(1);
        return canvas->PostCardWaiting();
    }
};
} // namespace

TEST_F(PostcardTest, TheCardComesUpDressedForItsMap) {
    PassMap(2);
    EXPECT_EQ(Now(), Status::Share);
    EXPECT_TRUE(GameScene::changing);
    ASSERT_TRUE(UntilWaiting());
    EXPECT_FALSE(GameScene::changing);
    EXPECT_EQ(canvas->PostCard->GetComponent<Image>()->sprite, "postcard/map3");
    EXPECT_EQ(canvas->Banner[0]->GetComponent<Image>()->color, Tuner::UIColors[2][6]);
    EXPECT_EQ(canvas->Banner[2]->GetComponent<Image>()->color, Tuner::UIColors[2][8]);
    EXPECT_TRUE(canvas->ShareCloseButton->activeSelf());
    EXPECT_TRUE(Bland::Held());
    EXPECT_NEAR(canvas->BlandBoard->GetComponent<Image>()->color.a, 235.f / 255.f, 1e-3f);
    // Every button of the map was ticked: labels shrunk away.
    auto* group = GameScene::instance->maps[2]->GetComponent<MapGroup>();
    ASSERT_NE(group, nullptr);
    for (auto& b : group->Buttons)
        if (GameObject* label = Look::Label(b.Get())) {
            EXPECT_NEAR(label->transform.localScale.x, 0, 1e-4f);
        }
}

TEST_F(PostcardTest, ShareWritesThePictureAndHandsItOnWithTheTextAndLink) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Db().sharePostCard.assign(9, 0);
    canvas->Share();
    g->Frames(2);
    EXPECT_EQ(Db().sharePostCard[0], 1);
    auto png = Files::ReadBytes(NoBlurCanvus::PostCardFile);
    ASSERT_TRUE(png);
    // A PNG begins with an eight-byte signature whose second byte is 'P'. The ASSERT ends the test
    // before a shorter buffer is indexed.
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ((*png)[1], 'P');
    auto shared = Files::ReadText(NativeHelper::kSharedText);
    ASSERT_TRUE(shared);
    EXPECT_NE(shared->find("Share it with your friends :)"), std::string::npos);
    EXPECT_NE(shared->find("https://vardune.example/tamblo"), std::string::npos);
    EXPECT_TRUE(Files::FileExists(NativeHelper::kSharedImage));
    // Sharing leaves the card up; repeated shares count again.
    EXPECT_EQ(Now(), Status::Share);
    canvas->Share();
    EXPECT_EQ(Db().sharePostCard[0], 2);
    EXPECT_EQ(Db().targetMapID, 0);
}

// The shared picture is the map's postcard alone, at its own size: its
// rounded corners clear, its white frame and its art where the sprite has
// them, and nothing of the screen (buttons, dim, banner) around it.
TEST_F(PostcardTest, TheSharedPictureIsThePostcardAlone) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    canvas->Share();
    g->Frames(2);
    auto png = Files::ReadBytes(NoBlurCanvus::PostCardFile);
    ASSERT_TRUE(png);
    PixelImage picture = PixelImage::DecodePng(*png);
    // The size must hold before pixels are read: the lower corner sample is the upper one
    // mirrored, 900 - 1 - 3 = 896 and 1186 - 1 - 3 = 1182.
    ASSERT_EQ(picture.Width(), 900);
    ASSERT_EQ(picture.Height(), 1186);
    struct Named {
        const char* what;
        int x, y;
        Color color;
    };
    const Named pixels[] = {
        {"top-left corner, outside the rounding", 3, 3, Color::Clear()},
        {"bottom-right corner, outside the rounding", 896, 1182, Color::Clear()},
        {"white frame, left", 20, 600, Color::White()},
        {"white frame, under the art", 450, 1100, Color::White()},
        {"the lamp", 700, 200, Color::Bytes(0xF1, 0x71, 0x45)},
    };
    for (const Named& p : pixels) {
        SCOPED_TRACE(p.what);
        Color c = picture.At(p.x, p.y);
        // Six steps of a byte channel, so the lamp's red of 241 passes from 235 to 247.
        const float tolerance = 6.f / 255;
        if (p.color.a == 0) {
            EXPECT_LE(c.a, tolerance);
            continue;
        }
        EXPECT_NEAR(c.r, p.color.r, tolerance);
        EXPECT_NEAR(c.g, p.color.g, tolerance);
        EXPECT_NEAR(c.b, p.color.b, tolerance);
        EXPECT_NEAR(c.a, 1, tolerance);
    }
    if (const char* dir = std::getenv("TAMBLO_SHOT_DIR"))
        std::ofstream(std::string(dir) + "/shared_postcard.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

TEST_F(PostcardTest, CloseMovesToTheNextMapOnce) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Db().sharePostCard.assign(9, 0);
    canvas->MapUpAndUnlockNoShare();
    // No frame lies between the two calls, so the first must already bar the second; otherwise the
    // index would reach 2.
    canvas->MapUpAndUnlockNoShare();
    EXPECT_EQ(Db().targetMapID, 1);
    canvas->Share(); // too late: the card is leaving
    EXPECT_EQ(Db().sharePostCard[0], 0);
    ASSERT_TRUE(UntilUnlocked());
    EXPECT_EQ(Now(), Status::Map);
    // A late close (what the back key calls in the share state) moves nothing;
    // the back key itself is the map's now.
    canvas->MapUpAndUnlockNoShare();
    Seconds(1);
    EXPECT_EQ(Db().targetMapID, 1);
    EXPECT_EQ(Now(), Status::Map);
    EXPECT_TRUE(GameScene::inMap);
    EXPECT_FALSE(canvas->PostCard->activeSelf());
    EXPECT_FALSE(canvas->BlandBoard->activeSelf());
    EXPECT_FALSE(Dimmer::Held());
    EXPECT_TRUE(GameScene::instance->maps[1]->activeSelf());
}

// The close is the map screen's own change: map 2 slides in with both arrows,
// map 1 goes, and its buttons lose the pass's ticks and rings.
TEST_F(PostcardTest, CloseSlidesTheNextMapInAndClearsTheFinishedOne) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    auto* finished = GameScene::instance->maps[0]->GetComponent<MapGroup>();
    ASSERT_NE(finished, nullptr);
    for (auto& b : finished->Buttons) ASSERT_NE(b->GetComponentInChildren<EffecttRing>(true), nullptr);
    canvas->MapUpAndUnlockNoShare();
    ASSERT_TRUE(UntilUnlocked());
    Seconds(0.5f);
    EXPECT_FALSE(GameScene::instance->maps[0]->activeSelf());
    GameObject* next = GameScene::instance->maps[1].Get();
    EXPECT_TRUE(next->activeSelf());
    EXPECT_NEAR(next->transform.position().x, 0, 1e-4f);
    for (auto& b : finished->Buttons) {
        if (GameObject* label = Look::Label(b.Get())) {
            EXPECT_NEAR(label->transform.localScale.x, 1, 1e-4f);
        }
        EXPECT_EQ(b->GetComponentInChildren<EffecttRing>(true), nullptr);
    }
    for (auto& arrow : canvas->LeftRightButton) EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(PostcardTest, CloseAndShareWaitForTheCard) {
    PassMap(0);
    // The time is tuned to the pass: too early and the close button is not up yet, too late and
    // the card already waits and would accept the calls.
    Seconds(1.8f); // the card is still coming in; its close button is up
    ASSERT_TRUE(canvas->ShareCloseButton->activeSelf());
    Db().sharePostCard.assign(9, 0);
    canvas->MapUpAndUnlockNoShare();
    canvas->Share();
    g->app().ScriptBack();
    EXPECT_EQ(Db().targetMapID, 0);
    EXPECT_EQ(Db().sharePostCard[0], 0);
    EXPECT_EQ(Now(), Status::Share);
}

// Index 8 is the last of nine maps. The pass has to drop the lock PassMap set and leave the status
// at Map, and a close must not push the index to 9.
TEST_F(PostcardTest, NeverPastTheLastMap) {
    GameScene::instance->SceneStatus = Status::Map;
    PassMap(8);
    g->Frames(2);
    EXPECT_EQ(Db().targetMapID, 8);
    EXPECT_EQ(Now(), Status::Map);
    EXPECT_FALSE(GameScene::changing);
    canvas->MapUpAndUnlockNoShare();
    EXPECT_EQ(Db().targetMapID, 8);
}

TEST_F(PostcardTest, TheCardBobsUntilTheCloseStarts) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Seconds(1);
    const float y0 = canvas->PostCard->transform.position().y;
    // Two heights 0.7 s apart show the bob only while that gap is not a whole period of it; after
    // the close the height has to settle at 20.
    Seconds(0.7f);
    EXPECT_GT(std::abs(canvas->PostCard->transform.position().y - y0), 0.01f);
    canvas->MapUpAndUnlockNoShare();
    Seconds(1);
    EXPECT_NEAR(canvas->PostCard->transform.position().y, 20, 1e-3f);
}

TEST_F(PostcardTest, ShotOfThePostcard) {
    // Home is hidden, when found, to keep it out of the shot.
    if (GameObject* home = Find("/NoBlurCanvus/Home")) home->SetActive(false);
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    Seconds(0.6f);
    Shot("postcard.png");
}

// The first win of map 2's boss (level 10) ticks the map's buttons off: the
// boss button's tick, in the map's pale label colour, stands out from the
// face it is drawn on. Reached by the bot's play; the picture is kept as
// map2_passed.png.
TEST_F(PostcardTest, TheBossButtonsTickReadsOnItsFace) {
    BootOn(eng::test::PlayedUpTo(9));
    LeaveHome();
    ASSERT_NO_FATAL_FAILURE(PressLevel(9));
    ASSERT_TRUE(PlayUntil([this] { return Now() == Status::Share; })) << "the boss won, the map passes";
    Seconds(1.1f); // the sweep of seven buttons and the last tick's pop
    Shot("map2_passed.png");
    const PixelImage picture = PixelImage::LoadPng((g->DataDir() / "map2_passed.png").string());
    ASSERT_FALSE(picture.Empty());
    GameObject* boss = GameScene::instance->maps[1]->GetComponent<MapGroup>()->Buttons.back().Get();
    ASSERT_NE(boss, nullptr);
    eng::test::Box face{};
    Color tick{};
    bool ticked = false;
    for (const DrawItem& it : SceneRenderer::Current()->LastList().Items()) {
        if (it.object == boss) face = eng::test::BoxOf(it);
        if (it.object && it.object->name == "Check" && eng::test::Under(it.object, boss)) tick = it.color, ticked = true;
    }
    ASSERT_TRUE(ticked) << "the boss button carries its tick";
    ASSERT_GT(face.Width(), 0);
    // Inside the rim, clear of the tick in the middle and between two of the
    // ring's rays (they stand every 45 degrees, one straight down).
    const Color under = picture.At(static_cast<int>(face.x0 + face.Width() * 0.645f),
                                   static_cast<int>(face.y0 + face.Height() * 0.85f));
    EXPECT_GE(eng::test::ContrastOf(eng::test::Luminance(tick), eng::test::Luminance(under)),
              eng::test::kLeastContrast)
        << "tick (" << tick.r << "," << tick.g << "," << tick.b << ") on (" << under.r << "," << under.g << ","
        << under.b << ")";
}

// The close button rides on the card: it is not drawn on the darkened map
// before the card comes down, and arrives with it.
TEST_F(PostcardTest, TheCloseButtonComesWithTheCard) {
    for (int m : {3, 7}) {
        SCOPED_TRACE(m);
        PassMap(m);
        bool sawCloseBeforeCard = false;
        for (int i = 0; i < 6 * 60 && !canvas->PostCardWaiting(); ++i) {
            g->Frames(1);
            if (canvas->ShareCloseButton->activeInHierarchy() && !canvas->PostCard->activeInHierarchy())
                sawCloseBeforeCard = true;
        }
        ASSERT_TRUE(canvas->PostCardWaiting());
        EXPECT_FALSE(sawCloseBeforeCard);
        EXPECT_TRUE(canvas->ShareCloseButton->activeInHierarchy());
        // Above the card's middle, at its right: where the player looks for it.
        const auto close = canvas->ShareCloseButton->transform.position(), card = canvas->PostCard->transform.position();
        EXPECT_GT(close.x, card.x);
        EXPECT_GT(close.y, card.y);
        canvas->MapUpAndUnlockNoShare();
        ASSERT_TRUE(UntilUnlocked());
    }
}

// Closing, the "MAP CLEAR!" banner leaves with the card: it rises with it as
// it shrinks, instead of shrinking in place over the middle of the card.
TEST_F(PostcardTest, TheBannerLeavesWithTheCard) {
    PassMap(0);
    ASSERT_TRUE(UntilWaiting());
    GameObject* banner = canvas->Banner[0].Get();
    const float bannerY = banner->transform.position().y, cardY = canvas->PostCard->transform.position().y;
    canvas->MapUpAndUnlockNoShare();
    Seconds(0.45f);
    ASSERT_TRUE(banner->activeInHierarchy()) << "still shrinking";
    const float cardRose = canvas->PostCard->transform.position().y - cardY;
    EXPECT_GT(cardRose, 1.f);
    EXPECT_NEAR(banner->transform.position().y - bannerY, cardRose, 0.05f);
}

namespace {
/// The drawn box of the object's own picture (its text's ink for a text).
std::optional<eng::test::Box> DrawnBox(eng::World& w, const GameObject* o) {
    DrawList list;
    list.Build(w);
    for (const DrawItem& it : list.Items())
        if (it.object == o) return eng::test::InkOf(it);
    return std::nullopt;
}
} // namespace

// The home title and the postcard's "MAP CLEAR!" ribbon keep a margin from
// the screen's sides at every aspect from 9:16 to 9:21.
TEST(PostcardLook, TitleAndRibbonKeepAMarginAtEveryAspect) {
    for (const char* size : {"540x960", "540x1170", "540x1260"}) {
        SCOPED_TRACE(size);
        eng::test::GameHarness g({}, {"--size", size});
        g.Seconds(1.2f);
        const float width = static_cast<float>(Screen::Width()), margin = width * 0.04f;
        auto keepsMargin = [&](const char* what, const GameObject* o) {
            ASSERT_NE(o, nullptr) << what;
            auto box = DrawnBox(g.world(), o);
            ASSERT_TRUE(box) << what << " is not drawn";
            EXPECT_GE(box->x0, margin) << what << " from " << box->x0 << " to " << box->x1 << " of " << width;
            EXPECT_LE(box->x1, width - margin) << what << " from " << box->x0 << " to " << box->x1 << " of " << width;
        };
        keepsMargin("the title", g.world().Find("/NoBlurCanvus/Home/Title"));
        eng::test::LeaveHome(g);
        PlayGameDb().targetMapID = 4;
        GameScene::changing = true;
        NoBlurCanvus* canvas = NoBlurCanvus::instance;
        canvas->StartRoutine(canvas->MapPassAni());
        for (int i = 0; i < 6 * 60 && !canvas->PostCardWaiting(); ++i) g.Frames(1);
        ASSERT_TRUE(canvas->PostCardWaiting());
        for (size_t i = 0; i < canvas->Banner.size(); ++i) keepsMargin("a piece of the ribbon", canvas->Banner[i].Get());
        keepsMargin("the invitation", canvas->ShareText.Get());
    }
}
