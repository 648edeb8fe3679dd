#include "platform/app/Application.h"

#include "platform/Log.h"
#include "platform/ads/AdSdk.h"
#include "platform/native/NativeHelper.h"
#include "platform/render/PixelImage.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace eng {
namespace {

// The ad SDK and the native helper sit below the shell: what they use of a
// running app (whether a person can close an advert, the screen to capture)
// is handed to them by it, and taken back when it goes.
TEST(Application, TellsTheAdSdkWhetherAPersonCanCloseAdverts) {
    struct Case {
        std::vector<std::string> args;
        bool interactive;
    };
    const Case cases[] = {{{"--headless"}, false}, {{}, true}};
    for (const Case& c : cases) {
        std::string error;
        auto options = AppOptions::Parse(c.args, error);
        ASSERT_TRUE(options) << error;
        {
            Application app(std::move(*options), GameHooks{});
            EXPECT_EQ(AdSdk::Interactive(), c.interactive) << (c.args.empty() ? "windowed" : c.args[0]);
        }
        EXPECT_FALSE(AdSdk::Interactive()) << "after the app";
    }
}

TEST(Application, LendsTheNativeHelperItsScreenWhileItRuns) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "assets/scenes");
    std::ofstream(dir / "assets/scenes/Empty.json") << R"({ "objects": [ { "name": "Root" } ] })";
    const std::string oldRoot = SceneLoader::AssetsRoot();
    SceneLoader::SetAssetsRoot((dir / "assets").string());
    {
        std::string error;
        auto options = AppOptions::Parse({"--headless", "--scene", "Empty", "--data-dir", (dir / "data").string()}, error);
        ASSERT_TRUE(options) << error;
        Application app(std::move(*options), GameHooks{});
        ASSERT_TRUE(app.Boot(error)) << error;
        app.Frame();
        ASSERT_TRUE(NativeHelper::CaptureScreen(dir / "shot.png"));
        const PixelImage shot = PixelImage::LoadPng((dir / "shot.png").string());
        EXPECT_GT(shot.Width(), 0);
        EXPECT_GT(shot.Height(), 0);
    }
    SceneLoader::SetAssetsRoot(oldRoot);
    LogCapture log;
    EXPECT_FALSE(NativeHelper::CaptureScreen(dir / "after.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "after.png"));
    EXPECT_TRUE(log.Contains("no running app"));
}

} // namespace
} // namespace eng
