// The whole game in-process against the dev server: a first start downloads
// the promotion, a second start's level intro shows it through the ad pacing
// (cross-promotion share 100, every attempt due), and the player answers by
// tapping its buttons. Also the portrait picture of the open promotion.
#include "Technologies/TechMgr.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"
#include "devserver/DevServer.h"
#include "platform/ads/AdOverlay.h"
#include "platform/native/NativeHelper.h"
#include "platform/render/PixelImage.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Screen.h"
#include "platform/web/Web.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using eng::test::GameHarness;

namespace {

// Names on this path count from zero, so Map0 and Level0 are the first map's first level. Press
// needs the whole path, so a rename of any object on the way breaks EnterLevelOne and with it
// every test that calls it.
const std::string kLevel1 = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0";

// SetUp plays a complete first start that leaves its downloads in dir. Each test then starts its
// own harness on the same folder, so the promotion it shows comes from what the first start
// stored. The plugin, the settings and the URL opener are reached through statics shared by the
// whole process, which is why TearDown puts things back.
class CrossSellInGame : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(server.Start());
        {
            // The inner block ends the lock before the first harness starts, so it is not held
            // while the server answers the game.
            std::lock_guard lock(server.Store().mutex);
            server.Store().crossCellRate = 100;
            server.Store().interstitialShowLogic = "{1,0,1,0,1,0}";
        }
        // Set before the harness is built, so that the first start already asks the dev server.
        eng::Settings::Current().Set("server.sdkBase", server.BaseUrl());
        // The first start downloads the remote configuration and the promotion.
        GameHarness first(dir.Path());
        // A limit in wall-clock time: if a download never arrives, the loop ends and the assertion
        // on drevik's picture can report it instead of the test hanging.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop waits for orbelle's picture and the remote configuration only. Drevik's picture
        // is asserted afterwards, so it must be there by then or within the five extra frames.
        while (!(fs::exists(dir / "CrossSell" / "orbelle_orbelle_portrait.png") && fs::exists(dir / "TzRemote" / "RemoteConfig.xml")) &&
               std::chrono::steady_clock::now() < give_up) {
            first.Frames(1);
            // Replies arrive in real time while frames can run much faster, so each turn gives the
            // network a millisecond.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The files being on disk does not mean that the game has finished with them, so it gets a
        // few more updates before this harness is destroyed at the end of SetUp.
        first.Frames(5);
        ASSERT_TRUE(fs::exists(dir / "CrossSell" / "drevik_drevik_portrait.png"));
    }
    // The opener goes first because a test's lambda may refer to that test's local vector, which
    // is gone by now. The web layer is shut down before the server it talks to, and the settings
    // are restored last for the tests that follow in this process.
    void TearDown() override {
        eng::NativeHelper::SetUrlOpener(nullptr);
        eng::Web::Shutdown();
        server.Stop();
        eng::Settings::Current() = saved;
    }

    // A second start: home, the map, level 1; its intro ends on the pacing's turn.
    std::string EnterLevelOne(GameHarness& g) {
        g.Frames(60);
        g.Tap({0, 0});
        g.Frames(60);
        EXPECT_TRUE(g.Press(kLevel1));
        TzCrossSell* cs = TechMgr::CrossSell();
        // ASSERT_ macros return void and cannot be used in a function that returns a string, so
        // the check is an EXPECT followed by an explicit return of an empty path.
        EXPECT_TRUE(cs && cs->prefab);
        if (!cs || !cs->prefab) return {};
        const std::string view = cs->prefab->Path() + "/View";
        // Stops at the first frame on which the view is active, so the callers' pop-in times count
        // from the moment of showing. After 600 frames without it the path is returned all the
        // same, and the caller's assertion on ":active" fails.
        for (int i = 0; i < 600 && g.Value(view + ":active") != true; ++i) g.Frames(1);
        return view;
    }
    // Dereferences the plugin and its controller unchecked, so call it only after EnterLevelOne
    // has found the view.
    float ImageScale() { return TechMgr::CrossSell()->prefabController->adImage->transform.localScale.x; }

    eng::test::TempDir dir;
    // Initialised when the fixture is constructed, before SetUp writes the server address, so it
    // holds the settings as they were before the test.
    eng::Settings saved = eng::Settings::Current();
    devserver::DevServer server;
};

} // namespace

TEST_F(CrossSellInGame, TheIntroShowsThePromotionWhichPopsInAndCloses) {
    GameHarness g(dir.Path());
    const std::string view = EnterLevelOne(g);
    ASSERT_EQ(g.Value(view + ":active"), true) << "the pacing's cross-promotion turn showed the view";
    EXPECT_EQ(g.Value(view + "/DarkenPanel:active"), true);
    EXPECT_EQ(ImageScale(), 0.f) << "the picture is hidden for the first 0.3 s";
    g.Seconds(0.25f);
    EXPECT_EQ(ImageScale(), 0.f);
    // 0.25 s and 0.6 s make 0.85 s since the view appeared, by which time the animation must have
    // ended exactly on its final scale.
    g.Seconds(0.6f);
    EXPECT_FLOAT_EQ(ImageScale(), TzCrossSellPrefabScript::adImagefinalScale);

    TzCrossSell* cs = TechMgr::CrossSell();
    ASSERT_TRUE(cs->selectedCsApp);
    EXPECT_EQ(cs->selectedCsApp->appData().sku, "drevik");
    // The first start only downloaded, so this show is the first one counted in the record.
    EXPECT_EQ(cs->selectedCsApp->appData().impressionCount, 1);

    ASSERT_TRUE(g.Press(view + "/CloseBtn"));
    // Comparing with "not true" accepts anything but a plain true, so it does not matter how a
    // hidden object is reported.
    EXPECT_NE(g.Value(view + "/DarkenPanel:active"), true) << "the dimming goes at once";
    EXPECT_FALSE(cs->selectedCsApp);
    // The view itself may stay active a little longer than the dimming and the selection, up to
    // 0.3 s.
    g.Seconds(0.3f);
    EXPECT_NE(g.Value(view + ":active"), true);
}

// TickButtonClicked on the plugin counts every call, as CrossSellTest shows with two calls giving
// two clicks. The single click here therefore depends on the view dropping the second press before
// it reaches the plugin.
TEST_F(CrossSellInGame, TwoQuickOpenPressesOpenTheStoreOnceAndClose) {
    std::vector<std::string> opened;
    // Records the address instead of launching a browser, and returns true as a successful opening
    // would.
    eng::NativeHelper::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    GameHarness g(dir.Path());
    const std::string view = EnterLevelOne(g);
    ASSERT_EQ(g.Value(view + ":active"), true);
    g.Seconds(1);
    ASSERT_TRUE(g.Press(view + "/AdImage"));
    ASSERT_TRUE(g.Press(view + "/AdImage"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.vardune.drevik"}));
    EXPECT_EQ(TechMgr::CrossSell()->db->appData[0].clickCount, 1);
    // No close button was pressed: opening the store must close the view by itself within 0.8 s.
    g.Seconds(0.8f);
    EXPECT_NE(g.Value(view + ":active"), true);
}

TEST_F(CrossSellInGame, CloseRightAfterOpenAlsoReportsTheCloseAndEndsHidden) {
    eng::NativeHelper::SetUrlOpener([](std::string_view) { return true; });
    GameHarness g(dir.Path());
    const std::string view = EnterLevelOne(g);
    ASSERT_EQ(g.Value(view + ":active"), true);
    g.Seconds(1);
    TzCrossSell* cs = TechMgr::CrossSell();
    std::vector<std::string> closed;
    cs->onCrossButtonClickedDelegate = [&](const std::string& sku) { closed.push_back(sku); };
    ASSERT_TRUE(g.Press(view + "/AdImage"));
    ASSERT_TRUE(g.Press(view + "/CloseBtn"));
    // The close press is still reported although the open press came first and had already begun
    // to end the view.
    EXPECT_EQ(closed, (std::vector<std::string>{"drevik"}));
    g.Seconds(1);
    EXPECT_NE(g.Value(view + ":active"), true);
    // The flag must fall again once the view is hidden, or it would carry over into the next show.
    EXPECT_FALSE(cs->prefabController->isOpenClicked);
}

TEST_F(CrossSellInGame, TheBotClosesThePromotionByItsCloseButton) {
    GameHarness g(dir.Path(), {"--autoplay"});
    TzCrossSell* cs = TechMgr::CrossSell();
    ASSERT_TRUE(cs && cs->prefab);
    // The prefab exists from start-up on, so the path can be taken before the promotion is first
    // shown.
    const std::string view = cs->prefab->Path() + "/View";
    int shownAt = -1, hiddenAt = -1;
    // Finds the first frame with the view and the first one without it after that. If it is up in
    // frames 400 to 460, shownAt is 400, hiddenAt is 461 and the loop ends there.
    for (int i = 0; i < 1800 && hiddenAt < 0; ++i) {
        g.Frames(1);
        const bool shown = g.Value(view + ":active") == true;
        if (shown && shownAt < 0) shownAt = i;
        if (!shown && shownAt >= 0) hiddenAt = i;
    }
    ASSERT_GE(shownAt, 0) << "the bot's level intro showed the promotion";
    EXPECT_GE(hiddenAt, 0) << "and the bot closed it";
    EXPECT_EQ(cs->db->appData[0].clickCount, 0) << "by the close button, not the store";
}

// The open promotion in portrait: the dimmed game around the poster, the
// poster's own colours inside, the close button at the top right; at 9:19.5 and 9:16.
TEST_F(CrossSellInGame, PortraitPicture) {
    // Both sizes run on one data folder, so the second start continues the first one's record and
    // its show is a further impression. The orange checks need drevik to have its turn in both.
    for (const char* size : {"540x1170", "540x960"}) {
        SCOPED_TRACE(size);
        GameHarness g(dir.Path(), {"--size", size});
        const std::string view = EnterLevelOne(g);
        ASSERT_EQ(g.Value(view + ":active"), true);
        g.Seconds(1.5f);
        const std::string name = std::string("crosssell_portrait_") + size + ".png";
        const fs::path png = dir / name;
        ASSERT_TRUE(g.app().Screenshot(png.string()));
        eng::PixelImage shot = eng::PixelImage::LoadPng(png.string());
        ASSERT_FALSE(shot.Empty());
        const int w = shot.Width(), h = shot.Height();
        // Channels are floats from 0 to 1, compared on the 0 to 255 scale with a tolerance of 12
        // each. A red of 0.95 is 242.25, which is near 0xF1 (241).
        auto near = [](eng::Color c, int r, int gr, int b) {
            auto d = [](float v, int e) { return std::abs(v * 255.f - static_cast<float>(e)) <= 12.f; };
            return d(c.r, r) && d(c.g, gr) && d(c.b, b);
        };
        // A poster pixel on screen: the poster fills 90 % of the height, centred.
        auto poster = [&](int px, int py) {
            // Poster coordinates are pixels of its 640 x 1136 design, measured from the centre
            // (320, 568). On 540 x 960, k is about 0.76, so poster(430, 470) reads the screen at
            // (270 + 83, 480 - 74) = (353, 406).
            const float k = 0.9f * h / 1136.f;
            return shot.At(w / 2 + static_cast<int>((px - 320) * k), h / 2 + static_cast<int>((py - 568) * k));
        };
        auto print = [](eng::Color c) {
            return std::to_string(int(c.r * 255)) + "," + std::to_string(int(c.g * 255)) + "," + std::to_string(int(c.b * 255));
        };
        EXPECT_TRUE(near(poster(320, 250), 255, 255, 255)) << "the white card: " << print(poster(320, 250));
        EXPECT_TRUE(near(poster(430, 470), 0xF1, 0x71, 0x45)) << "drevik's orange icon: " << print(poster(430, 470));
        EXPECT_TRUE(near(poster(320, 926), 0xF1, 0x71, 0x45)) << "the band: " << print(poster(320, 926));
        // Around the poster (it fills 90 % of the height) one even backdrop
        // covers the game: no strip of the level's bar shows above it, and no
        // banner lies over its foot while the view is up.
        const eng::Color back = shot.At(2, 2);
        // The three channels add up to 3 for white, so this asks for an average below 0.4.
        EXPECT_LT(back.r + back.g + back.b, 1.2f) << "a dark backdrop: " << print(back);
        // The centred poster leaves 5 % of the height free above and below it. A strip of 4 %
        // stays clear of it: 38 of the 48 pixels at a height of 960.
        const int edge = static_cast<int>(0.04f * h);
        for (int y = 0; y < edge; y += 3)
            for (int x = 0; x < w * 2 / 3; x += 9) // left of the close button
                ASSERT_TRUE(near(shot.At(x, y), int(back.r * 255), int(back.g * 255), int(back.b * 255)))
                    << "the game shows above the poster at " << x << "," << y << ": " << print(shot.At(x, y));
        for (int y = h - edge; y < h; y += 3)
            for (int x = 0; x < w; x += 9)
                ASSERT_FALSE(near(shot.At(x, y), 0x3B, 0x2F, 0x4A))
                    << "the banner's ink under the poster at " << x << "," << y << ": " << print(shot.At(x, y));
        EXPECT_EQ(eng::AdOverlay::BottomBannerHeight(), 0.f) << "the banner is hidden while the view shows";
        // The close button's pale face, 120 x 150 layout units in from the top-right corner.
        const float u = h / 2272.f;
        // The layout is 2272 units high in portrait, so u is pixels per unit. At 540 x 960 it is
        // about 0.42 and the sample lies at (490, 35), 66 units above the button's centre.
        eng::Color ring = shot.At(w - static_cast<int>(120 * u), static_cast<int>((150 - 66) * u));
        EXPECT_TRUE(near(ring, 0xE4, 0xEF, 0xF4)) << "the close button: " << print(ring);
        // Copies the picture to the named folder, which must exist, because the test's own folder
        // is temporary.
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            fs::copy_file(png, std::string(keep) + "/" + name, fs::copy_options::overwrite_existing);
        // Closed, the banner the view put away comes back.
        ASSERT_TRUE(g.Press(view + "/CloseBtn"));
        g.Seconds(0.5f);
        EXPECT_GT(eng::AdOverlay::BottomBannerHeight(), 0.f) << "the banner is back";
    }
}
