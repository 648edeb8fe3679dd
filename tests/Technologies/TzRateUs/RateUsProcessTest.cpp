// The real binary against the dev server, played by script as a player does:
// the options board's rating button (shown by the served configuration)
// opens the prompt, and presses on the stand-in's alert buttons and typing
// on its keyboard go through the flow. The pictures of the prompt and of the
// store tutorial are checked at named pixels and kept in TAMBLO_KEEP_SHOTS.
#include "devserver/DevServer.h"
#include "platform/render/PixelImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

using eng::test::TempDir;

namespace {

const std::string kRate = "/NoBlurCanvus/OptionBoard/Board/RateUs";
const std::string kAlert = "/NativeDialog/Card/";
const std::string kPanel = "/~TechMgr/~TzRateUs/TzRateUsTutorialPrefab/Canvas/ActionPanel/";

struct PromptRun {
    TempDir dir;
    devserver::DevServer server;

    PromptRun() {
        EXPECT_TRUE(server.Start());
        std::lock_guard lock(server.Store().mutex);
        server.Store().isNewIOSApp = false;
        server.Store().rateUsMode = "NonIncent";
        server.Store().appVersion = "0.0.1"; // not in review: the five-star form
        std::ofstream(dir / "settings.json") << nlohmann::json{{"server", {{"sdkBase", server.BaseUrl()}}}}.dump();
    }
    ~PromptRun() { server.Stop(); }

    // A first start downloads the configuration; the next start has it from the first frame.
    void Install() {
        // The reply needs real time, however fast frames run.
        for (int i = 0; i < 3 && !std::filesystem::exists(dir / "TzRemote" / "RemoteConfig.xml"); ++i)
            Play("frames 2\nwebidle 5\n");
        ASSERT_TRUE(std::filesystem::exists(dir / "TzRemote" / "RemoteConfig.xml"));
    }
    // Home, then the options board from home's option button.
    static std::string ToThePrompt() {
        return "frames 60\n"
               "expect GameScene.SceneStatus Home\n"
               "press /NoBlurCanvus/Home/BlandButton/OptionButton\n"
               "wait 1\n"
               "expect " + kRate + ":active true\n"
               "press " + kRate + "\n"
               "frames 3\n"
               "expect " + kAlert + "Title:text Love This Game?\n";
    }
    nlohmann::json Play(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir / "run.txt") << script << "dump " << (dir / "d.json").string() << "\nquit\n";
        std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --seed 7 --data-dir " +
                          dir.Path().string() + " --settings " + (dir / "settings.json").string() + " --script " +
                          (dir / "run.txt").string() + extra + " > " + (dir / "log.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
            std::ifstream log(dir / "log.txt");
            std::string line, tail;
            while (std::getline(log, line))
                if (line.find("script") != std::string::npos || line.starts_with("error")) tail += line + "\n";
            ADD_FAILURE() << "the script failed:\n" << tail;
        }
        std::ifstream in(dir / "d.json");
        return nlohmann::json::parse(in, nullptr, false);
    }
    eng::PixelImage Shot(const std::string& name) {
        if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
            std::filesystem::copy_file(dir / name, std::string(keep) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return eng::PixelImage::LoadPng((dir / name).string());
    }
};

// Within a few steps of 255 per channel: a flat colour of the art or the palette.
void ExpectColour(const eng::PixelImage& p, int x, int y, const char* hex, const char* what) {
    eng::Color want = eng::Color::FromHex(hex).value_or(eng::Color{});
    eng::Color got = p.At(x, y);
    const float tol = 10.f / 255;
    EXPECT_NEAR(got.r, want.r, tol) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tol) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tol) << what << " at " << x << "," << y;
}

} // namespace

TEST(RateUsProcess, TheRateButtonOpensThePromptAndANoLeadsToFeedbackSent) {
    PromptRun run;
    run.Install();
    nlohmann::json dump = run.Play(PromptRun::ToThePrompt() +
                                   "shot " + (run.dir / "rate_prompt.png").string() + "\n"
                                   "press " + kAlert + "Button0\n" // "No"
                                   "wait 0.5\n"
                                   "expect " + kAlert + "Title:text Help us improve?\n"
                                   "press " + kAlert + "Button1\n" // "Yes!"
                                   "frames 3\n"
                                   "type  More cocktails, please!\n"
                                   "key Return\n"
                                   "frames 3\n"
                                   "expect " + kAlert + "Title:text Feedback Sent!\n"
                                   "press " + kAlert + "Button0\n" // "OK"
                                   "webidle 5\n"); // the upload's reply
    ASSERT_TRUE(dump.is_object());
    const auto& db = dump["records"]["TzRateUsDb"];
    EXPECT_EQ(db["nonincentPromptedCount"], 1);
    EXPECT_EQ(db["numOfFeedback"], 1);
    EXPECT_EQ(db["numOfPendingFeedbacksToServer"], 0);
    EXPECT_EQ(dump["records"]["GameDb"]["clickRateUs"], 1);
    std::lock_guard lock(run.server.Store().mutex);
    EXPECT_EQ(run.server.Store().feedback,
              (std::vector<std::string>{"This game should've ... More cocktails, please!"}));

    // The prompt: the alert's card over the dimmed board, its positive button in the accent colour.
    eng::PixelImage prompt = run.Shot("rate_prompt.png");
    ASSERT_GT(prompt.Width(), 0);
    ExpectColour(prompt, 54, 585, "#FFF8EE", "the alert card");
    ExpectColour(prompt, 290, 652, "#F17145", "the positive button");
}

TEST(RateUsProcess, AFiveStarYesShowsTheTutorialThenTheStoreAndTheThanks) {
    PromptRun run;
    run.Install();
    nlohmann::json dump = run.Play(PromptRun::ToThePrompt() +
                                   "press " + kAlert + "Button1\n" // "Rate Us 5★"
                                   "wait 5.1\n"
                                   "shot " + (run.dir / "rate_tutorial.png").string() + "\n"
                                   "wait 3\n" // the action panel's countdown has begun
                                   "expect " + kPanel + "ActionGoAppStoreBtn/Label:text Go to Store\n"
                                   "shot " + (run.dir / "rate_tutorial_countdown.png").string() + "\n"
                                   "press " + kPanel + "ActionGoAppStoreBtn\n"
                                   "wait 0.7\n"
                                   "expect " + kPanel + "ActionPanelText:text Opening Google Play now ...\n"
                                   "shot " + (run.dir / "rate_tutorial_redirect.png").string() + "\n"
                                   "wait 1\n"
                                   "pause\nresume\nwait 0.6\n"
                                   "expect " + kAlert + "Title:text Greatly Appreciated!\n"
                                   "press " + kAlert + "Button0\n");
    ASSERT_TRUE(dump.is_object());
    const auto& rows = dump["records"]["AnalyticsAutoDB"]["RateUsDataList"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["RateUsMode"], "NonIncent");
    EXPECT_EQ(rows[0]["IsPositiveButtonClicked"], true);
    EXPECT_EQ(rows[0]["IsGoToStore"], true);
    EXPECT_EQ(dump["records"]["TzRateUsDb"]["isPendingThankYou"], false);

    eng::PixelImage tut = run.Shot("rate_tutorial.png");
    ASSERT_GT(tut.Width(), 0);
    ExpectColour(tut, 100, 585, "#0D2943", "the phone's body");
    ExpectColour(tut, 238, 779, "#F17145", "the middle of the five given stars");
    ExpectColour(tut, 387, 925, "#F5D3B3", "the finger over the post button");
    ExpectColour(tut, 120, 380, "#FFFFFF", "the scrolled store page");
    eng::PixelImage countdown = run.Shot("rate_tutorial_countdown.png");
    // The orange of the palette on the deeper pill that carries a white label.
    ExpectColour(countdown, 245, 1090, "#C15A37", "the go-to-store button");
    run.Shot("rate_tutorial_redirect.png");
}
