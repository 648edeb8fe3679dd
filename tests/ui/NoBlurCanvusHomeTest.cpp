#include "ui/NoBlurCanvus.h"

#include "levels/Tuner.h"
#include "platform/ui/Image.h"
#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "ui/Dimmer.h"
#include "ui/MapScreen.h"
#include "platform/ads/AdOverlay.h"
#include "platform/render/PixelImage.h"
#include "platform/render/SceneRenderer.h"
#include "support/DrawnBoxes.h"
#include "support/EndlessEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <vector>

using namespace eng;
using ui::test::MapScreen;

TEST(NoBlurCanvusHome, FirstLaunchSetsUpTheSavedGame) {
    MapScreen s(0);
    s.g().Frames(2);
    EXPECT_FALSE(s.db().preGame);
    // Levels count from 0 and the last map ends at 89, which makes 90 entries.
    EXPECT_EQ(s.db().levelList.size(), 90u);
    EXPECT_EQ(s.db().endlessABTestType1, 2);
    EXPECT_EQ(s.db().endlessABTestType2, 1);
    EXPECT_EQ(s.db().targetMapID, 0);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Home);
}

TEST(NoBlurCanvusHome, BeginMapHoldsTheFurthestUnlockedLevel) {
    // Each entry is the last level of its map, inclusive. Level 9 is still on map 1, level 10
    // opens map 2, and 60 lies between 59 and 74, so it gives map 7.
    const std::vector<int> cut{2, 9, 19, 29, 39, 49, 59, 74, 89};
    struct Row {
        int unlocked, map;
    };
    for (Row r : {Row{0, 0}, Row{2, 0}, Row{3, 1}, Row{9, 1}, Row{10, 2}, Row{60, 7}, Row{75, 8}, Row{89, 8}})
        EXPECT_EQ(NoBlurCanvus::BeginMap(r.unlocked, cut), r.map) << r.unlocked;
    // Capturing starts after the rows that are in range, so the message must come from the calls
    // below.
    LogCapture log;
    EXPECT_EQ(NoBlurCanvus::BeginMap(120, cut), 8) << "past the cut: the last map";
    EXPECT_TRUE(log.Contains("past the map cut"));
    // An empty cut has no last map to fall back on, and the result is map 0.
    EXPECT_EQ(NoBlurCanvus::BeginMap(5, {}), 0);
}

TEST(NoBlurCanvusHome, IntroOpensTheBeginMapWithItsButtonsHidden) {
    MapScreen s(10);
    // Two frames are far less than the intro's length, so the map is already chosen while its
    // buttons still have scale 0 and the lock is held.
    s.g().Frames(2);
    EXPECT_EQ(s.db().targetMapID, 2);
    EXPECT_TRUE(s.Find(ui::test::kMaps + "Map2")->activeSelf());
    EXPECT_FALSE(s.Find(ui::test::kMaps + "Map0")->activeSelf());
    EXPECT_EQ(s.Button(2, 0)->transform.localScale.x, 0);
    EXPECT_TRUE(GameScene::changing);
}

TEST(NoBlurCanvusHome, TapsDuringTheIntroAreIgnored) {
    MapScreen s(0);
    s.g().Frames(5);
    // The tap text is still sliding in from below the screen: no press reaches it,
    // and a tap where it comes to rest is ignored.
    std::string why;
    EXPECT_FALSE(s.g().CanPress("/NoBlurCanvus/Home/TapToStart", &why));
    EXPECT_NE(why.find("off screen"), std::string::npos) << why;
    s.g().Tap({0, -811});
    s.g().Frames(2);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Home);
    EXPECT_EQ(s.db().clickTapToStart, 0);
    s.PastIntro();
    s.g().Press("/NoBlurCanvus/Home/TapToStart");
    s.Settle();
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Map);
    EXPECT_TRUE(GameScene::inMap);
    // Exactly 1 shows that the early tap was neither counted nor kept for later.
    EXPECT_EQ(s.db().clickTapToStart, 1);
    EXPECT_FALSE(s.Find("/NoBlurCanvus/Home/BlandButton")->activeSelf());
    // With nothing unlocked the newest button is index 0, whose scale keeps changing, so index 1
    // is measured.
    EXPECT_FLOAT_EQ(s.Button(0, 1)->transform.localScale.x, 1) << "buttons popped in (the newest one pulses)";
}

TEST(NoBlurCanvusHome, QuickTogglesLeaveTheMapInterfaceInPlace) {
    MapScreen s(0);
    s.PastIntro();
    GameObject* ui = GameScene::instance->MapUIGroup.Get();
    // The resting height is read before the first toggle. An offset left behind by an interrupted
    // move would add up over the rounds and show against it.
    float home = ui->transform.localPosition.y;
    for (int round = 0; round < 3; ++round) {
        s.g().Press("/NoBlurCanvus/Home/TapToStart");
        // Waits for the lock alone, without the extra half second of Settle, so the next input can
        // meet a movement that is still running. The limit of 200 frames turns a stuck lock into a
        // failed check instead of a hang.
        for (int i = 0; i < 200 && GameScene::changing; ++i) s.g().Frames(1);
        s.Back(); // while the interface may still be moving
        for (int i = 0; i < 200 && GameScene::changing; ++i) s.g().Frames(1);
    }
    s.g().Seconds(1);
    EXPECT_FLOAT_EQ(ui->transform.localPosition.y, home);
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Home);
    // One tap a round: a press refused by the lock would leave the count below 3.
    EXPECT_EQ(s.db().clickTapToStart, 3);
    for (auto& t : s.canvas().TitleText) EXPECT_TRUE(t->activeSelf());
}

TEST(NoBlurCanvusHome, BackKeyOnTheMapReturnsHome) {
    MapScreen s(0);
    s.OnMap();
    s.Back();
    s.g().Frames(1);
    // The status is Home before the transition has ended; the arrows, button and tap text are
    // checked only after Settle.
    EXPECT_EQ(s.Status(), GameScene::StayInScene::Home);
    s.Settle();
    EXPECT_FALSE(GameScene::inMap);
    EXPECT_TRUE(s.Find("/NoBlurCanvus/Home/BlandButton")->activeSelf());
    EXPECT_FALSE(s.canvas().LeftRightButton[1]->activeSelf());
    EXPECT_NEAR(s.canvas().TapText->transform.position().y, NoBlurCanvus::kTapTextRestY, 1e-3);
}

// The home screen's tint is a board of its own: leaving home puts it away
// while an overlay's dimmer stays, and that dimmer's release leaves it alone.
TEST(NoBlurCanvusHome, TheTintAndTheSharedDimmerKeepApart) {
    MapScreen s(0);
    s.PastIntro();
    GameObject* tint = s.canvas().BlandButton.Get();
    GameObject* board = s.canvas().BlandBoard.Get();
    ASSERT_TRUE(Dimmer::HeldOn(tint));
    // The address of this local stands for the second owner, so Hide has to be given the same one.
    int other = 0;
    Dimmer::Show(board, &other, {});
    s.g().Press("/NoBlurCanvus/Home/TapToStart");
    s.Settle();
    EXPECT_FALSE(tint->activeSelf());
    EXPECT_FALSE(Dimmer::HeldOn(tint));
    EXPECT_TRUE(board->activeSelf());
    s.Back();
    s.Settle();
    ASSERT_EQ(s.Status(), GameScene::StayInScene::Home);
    Dimmer::Hide(board, &other, {});
    s.g().Seconds(0.5f);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(tint->activeSelf());
    // About 0.588, which differs from the 0.7 the shared dimmer takes by default, so a mix-up of
    // the two would show here.
    EXPECT_NEAR(tint->GetComponent<Image>()->color.a, 150.f / 255.f, 1e-3);
}

// Leaving home dresses the level flow's veils in the map's colour and starts
// the newest button's pulse; coming back home stops it.
TEST(NoBlurCanvusHome, LeavingHomeDressesTheVeilsAndPulsesTheNewestButton) {
    MapScreen s(12);
    s.PastIntro();
    s.g().Press("/NoBlurCanvus/Home/TapToStart");
    s.Settle();
    CreateLevel* flow = CreateLevel::instance;
    ASSERT_NE(flow, nullptr);
    // Save 12 opens map 2, so the colour expected is entry 12 of that map's palette. Its alpha is
    // set to 0 because the veils take the tint while staying invisible.
    Color want = Tuner::UIColors[static_cast<size_t>(s.db().targetMapID)][12];
    want.a = 0;
    for (GameObject* veil : {flow->WhiteImage.Get(), flow->LevelBlock.Get()}) {
        ASSERT_NE(veil, nullptr);
        EXPECT_EQ(veil->GetComponent<Image>()->color, want) << veil->name;
    }
    EXPECT_TRUE(flow->IsRoutineRunning("nowButtonAni"));
    s.Back();
    s.Settle();
    EXPECT_FALSE(flow->IsRoutineRunning("nowButtonAni"));
}

// The first home screen is blurred as the canvas is made, with three cycles;
// brought back by the back key, it blurs in a cycle lighter than the overlays.
TEST(NoBlurCanvusHome, HomeBlursTheMapWithThreeCyclesThenTwo) {
    MapScreen s(0);
    s.PastIntro();
    EXPECT_TRUE(Bland::instance->enabled());
    EXPECT_EQ(Bland::iteration, 3);
    EXPECT_EQ(Bland::downSample, 3);
    EXPECT_FLOAT_EQ(Bland::BlurRadius, 1);
    s.g().Press("/NoBlurCanvus/Home/TapToStart");
    s.Settle();
    EXPECT_FALSE(Bland::instance->enabled()) << "the map is sharp";
    EXPECT_EQ(Bland::iteration, 0);
    s.Back();
    s.Settle();
    ASSERT_EQ(s.Status(), GameScene::StayInScene::Home);
    EXPECT_TRUE(Bland::instance->enabled());
    EXPECT_EQ(Bland::iteration, 2);
}

// Once the banner has loaded (the first leave of home shows it), home's two
// buttons must still stand wholly above it at every portrait shape, and a
// press of ENDLESS must reach it: on the draw list and on the picture.
TEST(NoBlurCanvusHome, BothButtonsStandAboveTheBannerAfterAMapVisit) {
    struct Row {
        const char* size;
        const char* shot;
    };
    for (Row r : {Row{"540x960", "home_banner_9x16.png"}, Row{"540x1170", "home_banner.png"},
                  Row{"540x1260", "home_banner_9x21.png"}}) {
        SCOPED_TRACE(r.size);
        MapScreen s(0, {"--size", r.size});
        s.OnMap();
        s.g().Seconds(1); // the banner loads
        s.Back();
        s.Settle();
        ASSERT_EQ(s.Status(), GameScene::StayInScene::Home);
        ASSERT_GT(AdOverlay::BottomBannerHeight(), 0) << "the banner is up";
        const auto png = s.g().DataDir() / r.shot;
        ASSERT_TRUE(s.g().app().Screenshot(png.string()));
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            std::filesystem::copy_file(png, std::string(keep) + "/" + r.shot,
                                       std::filesystem::copy_options::overwrite_existing);
        const PixelImage picture = PixelImage::LoadPng(png.string());
        ASSERT_FALSE(picture.Empty());

        // The boxes the frame drew: the banner strip's top, then each button's face.
        float bannerTop = 1e9f;
        for (const DrawItem& it : SceneRenderer::Current()->LastList().Items())
            if (it.object && it.object->name == "Strip" && it.object->Parent() &&
                it.object->Parent()->name == "AdBanner")
                bannerTop = std::min(bannerTop, eng::test::BoxOf(it).y0);
        ASSERT_LT(bannerTop, 1e9f) << "the banner strip is drawn";
        for (const char* name : {"TapToStart", "EndlessButton"}) {
            GameObject* button = s.Find(std::string("/NoBlurCanvus/Home/") + name);
            ASSERT_NE(button, nullptr) << name;
            eng::test::Box face{};
            bool drawn = false;
            for (const DrawItem& it : SceneRenderer::Current()->LastList().Items())
                if (it.object == button) face = eng::test::BoxOf(it), drawn = true;
            ASSERT_TRUE(drawn) << name;
            EXPECT_LT(face.y1, bannerTop) << name << " runs under the banner";
            EXPECT_GE(face.y0, 0) << name << " leaves the top";
            // On the picture the face shows there, not the banner's ink.
            const Color ink = Color::FromHex("#3B2F4A").value();
            const Color got = picture.At(static_cast<int>((face.x0 + face.x1) / 2),
                                         static_cast<int>(face.y0 + face.Height() * 0.18f));
            EXPECT_GT(std::abs(got.r - ink.r) + std::abs(got.g - ink.g) + std::abs(got.b - ink.b), 0.15f)
                << name << " shows the banner";
        }
        ASSERT_TRUE(s.g().Press(eng::test::kEndlessButton));
        s.g().Seconds(2);
        EXPECT_EQ(s.Status(), GameScene::StayInScene::Game);
        EXPECT_FALSE(GameScene::isInLevelMode) << "ENDLESS started an endless run";
    }
}

// Home is blurred from its very first frame, at its full strength, rather
// than sharp at first and blurring in over 0.3 s.
TEST(NoBlurCanvusHome, TheFirstFrameIsAlreadyBlurred) {
    MapScreen s(0);
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(Bland::instance->enabled());
        ASSERT_EQ(Bland::iteration, 3);
        ASSERT_EQ(Bland::downSample, 3);
        ASSERT_FLOAT_EQ(Bland::BlurRadius, 1);
        s.g().Frames(1);
    }
}
