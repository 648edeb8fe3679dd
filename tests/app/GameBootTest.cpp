/*
 * Checks that the game starts, takes input and keeps its records, at two levels. The GameBoot
 * tests drive a harness inside the test process and read live values. The GameProcess tests launch
 * the built binary through the shell, steer it with a script written to a temporary directory, and
 * judge it by its exit status and the JSON dump or picture it leaves there. A data directory
 * shared by two launches stands for one install started twice, and a new one for a fresh install.
 */
#include "platform/render/PixelImage.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/ui/Button.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace eng;
using eng::test::GameHarness;
using eng::test::TempDir;

TEST(GameBoot, FirstSceneComesUpHeadless) {
    GameHarness g;
    g.Frames(3);
    EXPECT_EQ(g.Value("frame"), 3);
    EXPECT_EQ(g.Value("/NoBlurCanvus/Home/TapToStart/Label:text"), "TAP TO START");
    EXPECT_EQ(g.Value("/NoBlurCanvus/Home/TapToStart:interactable"), true);
    EXPECT_EQ(g.Value("GameScene.SceneStatus"), "Home");
}

TEST(GameBoot, TapOnAButtonClicksIt) {
    GameHarness g;
    g.Frames(1);
    int clicks = 0;
    g.world().Find("/NoBlurCanvus/Home/TapToStart")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The tap point is read from the button itself, so the test still hits it when the layout
    // moves.
    auto pos = g.Value("/NoBlurCanvus/Home/TapToStart:canvasPos");
    g.Tap({pos[0].get<float>(), pos[1].get<float>()});
    EXPECT_EQ(clicks, 1);
    g.Tap({0, 900}); // the title text is not a button
    EXPECT_EQ(clicks, 1);
}

namespace {
// Process runs start on the game scene unless they name another.
int RunGame(const std::string& args) {
    // The search covers the whole argument string, so a caller that names a scene anywhere in it
    // keeps its own choice.
    std::string scene = args.find("--scene") == std::string::npos ? " --scene Game" : "";
    std::string cmd = std::string(TAMBLO_BINARY) + " " + args + scene + " > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. It is unpacked here, and -1 marks a run
    // that did not exit normally, so it matches none of the expected codes.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
// The temporary stream closes at the end of the statement, so the text is in the file before the
// binary is launched to read it.
void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
} // namespace

TEST(GameProcess, ScriptPressesAButtonAndDumpsState) {
    TempDir dir;
    Write(dir / "run.txt",
          "wait 3\nexpect /NoBlurCanvus/Home/TapToStart:interactable true\npress /NoBlurCanvus/Home/TapToStart\ndump " + (dir / "d.json").string() +
              "\nshot " + (dir / "s.png").string() + "\nquit\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --script " + (dir / "run.txt").string()), 0);
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["frame"], 182) << "180 frames of waiting, the press's two";
    EXPECT_EQ(dump["GameScene"]["SceneStatus"], "Map") << "the press went through input to the tap text";
    EXPECT_GT(std::filesystem::file_size(dir / "s.png"), 1000u);
}

// The first three scripts each fail in their own way: a press on a missing object, an expectation
// that is not met, a word that is no command. The last shows that a script ending in kill still
// reports 0, which the kill tests below rely on.
TEST(GameProcess, FailuresExitWithStatusOne) {
    TempDir dir;
    struct Row { const char* script; int rc; };
    const Row rows[] = {
        {"press /Canvas/Nothing\n", 1},
        {"expect frame 99\n", 1},
        {"dance\n", 1},
        {"frames 2\nkill\n", 0},
    };
    for (const auto& r : rows) {
        Write(dir / "s.txt", r.script);
        EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --script " + (dir / "s.txt").string()),
                  r.rc)
            << r.script;
    }
    // A bad command line has its own status, 2, apart from the 1 of a script that fails.
    EXPECT_EQ(RunGame("--bogus"), 2);
}

TEST(GameProcess, FramesScreenshotAndTables) {
    TempDir dir;
    // No script here: the run has to end by itself after its 60 frames, because std::system waits
    // for it.
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --frames 60 --screenshot " +
                      (dir / "out.png").string()),
              0);
    EXPECT_TRUE(std::filesystem::exists(dir / "out.png"));
    EXPECT_EQ(RunGame("--dump-tables " + (dir / "t.json").string()), 0);
    std::ifstream in(dir / "t.json");
    auto t = nlohmann::json::parse(in);
    EXPECT_EQ(t["LevelList"].size(), 90u);
}

namespace {
// The dump and quit lines are appended directly, so the script must be empty or end in a newline.
// Each call is one start of the game and so adds one session to the directory's records.
nlohmann::json RunAndDump(const TempDir& dir, const std::string& script) {
    Write(dir / "s.txt", script + "dump " + (dir / "d.json").string() + "\nquit\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --script " + (dir / "s.txt").string()), 0);
    std::ifstream in(dir / "d.json");
    return nlohmann::json::parse(in);
}
} // namespace

TEST(GameProcess, SecondStartCountsTwoSessions) {
    TempDir dir;
    auto first = RunAndDump(dir, "wait 1\n");
    EXPECT_EQ(first["records"]["TzStatsDb"]["numOfSessions"], 1);
    auto second = RunAndDump(dir, "wait 1\n");
    EXPECT_EQ(second["records"]["TzStatsDb"]["numOfSessions"], 2);
    // The user id is drawn once per install: the second start reads it back from the shared
    // directory.
    EXPECT_EQ(second["records"]["TzStatsDb"]["userGuid"], first["records"]["TzStatsDb"]["userGuid"]);
}

TEST(GameProcess, AWriteSurvivesAKilledProcess) {
    TempDir dir;
    // The stats record is saved at each whole minute of app time; the process
    // is then killed without a pause.
    Write(dir / "kill.txt", "wait 61\nkill\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --script " + (dir / "kill.txt").string()), 0);
    // The empty script dumps at once, so 60 seconds or more of app time can only have come from
    // what the killed run had stored. The session count of 2 is that run plus this one.
    auto after = RunAndDump(dir, "");
    EXPECT_GE(after["records"]["TzStatsDb"]["appTimeInSeconds"].get<double>(), 60.0);
    EXPECT_EQ(after["records"]["TzStatsDb"]["numOfSessions"], 2);
}

TEST(GameProcess, BackKeyOnHomeQuitsWithTheSavedGameWritten) {
    TempDir dir;
    // The expect after the back key fails the run if the key did not quit.
    Write(dir / "back.txt", "frames 60\nexpect GameScene.SceneStatus Home\nback\nframes 30\nexpect frame 99999\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --script " + (dir / "back.txt").string()), 0);
    // The second start finds the saved game before anything writes it again.
    Write(dir / "look.txt", "frames 2\ndump " + (dir / "d.json").string() + "\nkill\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + dir.Path().string() + " --script " + (dir / "look.txt").string()), 0);
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_TRUE(dump["prefs"].contains("GameDb"));
    EXPECT_EQ(dump["records"]["TzStatsDb"]["numOfSessions"], 2);
    EXPECT_EQ(dump["GameScene"]["SceneStatus"], "Home");

    // Without the back key (a killed run) nothing had written it.
    TempDir fresh;
    // The counterpart to the check above: were GameDb written by merely starting, finding it after
    // the back key would prove nothing.
    Write(fresh / "look.txt", "frames 5\nkill\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + fresh.Path().string() + " --script " + (fresh / "look.txt").string()), 0);
    Write(fresh / "again.txt", "frames 2\ndump " + (fresh / "d.json").string() + "\nkill\n");
    EXPECT_EQ(RunGame("--headless --data-dir " + fresh.Path().string() + " --script " + (fresh / "again.txt").string()), 0);
    std::ifstream in2(fresh / "d.json");
    EXPECT_FALSE(nlohmann::json::parse(in2)["prefs"].contains("GameDb"));
}

TEST(GameProcess, AFreshStartGoesThroughTheSplashIntoTheGame) {
    TempDir dir;
    Write(dir / "s.txt", "wait 4\nexpect /TzRoot true\ndump " + (dir / "d.json").string() + "\nquit\n");
    EXPECT_EQ(RunGame("--headless --scene Splash --data-dir " + dir.Path().string() + " --script " +
                      (dir / "s.txt").string()),
              0);
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_FALSE(dump["objects"].contains("/TzSplash"));
    // Passing from the splash to the game stays within one session.
    EXPECT_EQ(dump["records"]["TzStatsDb"]["numOfSessions"], 1);
}

namespace {
/// Runs the binary; its standard output in `out`, the exit status returned.
int RunCapture(const std::string& args, std::string& out) {
    TempDir dir;
    // Only standard output is kept, so the usage text must be printed there and not on the error
    // stream. No scene is added to the arguments, unlike in RunGame.
    std::string cmd = std::string(TAMBLO_BINARY) + " " + args + " > " + (dir / "out.txt").string() + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
} // namespace

TEST(GameProcess, HelpPrintsTheUsageAndExitsZero) {
    for (const char* a : {"--help", "-h", "--headless --help"}) {
        std::string out;
        EXPECT_EQ(RunCapture(a, out), 0) << a;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(out.rfind("usage: tamblo", 0), 0u) << a << ": " << out;
        EXPECT_NE(out.find("--seed N"), std::string::npos);
    }
}

// Without --seed every install draws its own user id; with the same seed two
// installs draw the same one.
TEST(GameProcess, EachInstallDrawsItsOwnUserIdUnlessSeeded) {
    auto guid = [](const std::string& seed) {
        // A new directory for every call is what makes it a new install. In a shared one the
        // second run would find the stored id, and the seeded comparison would pass without
        // testing the seed.
        TempDir dir;
        Write(dir / "s.txt", "frames 2\ndump " + (dir / "d.json").string() + "\nquit\n");
        EXPECT_EQ(RunGame("--headless " + seed + " --data-dir " + dir.Path().string() + " --script " +
                          (dir / "s.txt").string()),
                  0);
        std::ifstream in(dir / "d.json");
        return nlohmann::json::parse(in)["records"]["TzStatsDb"]["userGuid"].get<std::string>();
    };
    const std::string a = guid(""), b = guid("");
    // The usual GUID text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b) << "two installs, one user id";
    EXPECT_EQ(guid("--seed 9"), guid("--seed 9"));
}

// The splash's first frame is its backdrop alone: the logo waits at scale 0,
// and a text at scale 0 draws nothing (it once showed as a grey dash).
TEST(GameProcess, TheSplashsFirstFrameIsItsBackdropAlone) {
    TempDir dir;
    Write(dir / "s.txt", "frames 1\nshot " + (dir / "s.png").string() + "\nquit\n");
    ASSERT_EQ(RunGame("--headless --scene Splash --size 450x975 --data-dir " + dir.Path().string() + " --script " +
                      (dir / "s.txt").string()),
              0);
    const PixelImage p = PixelImage::LoadPng((dir / "s.png").string());
    ASSERT_EQ(p.Height(), 975);
    // The corner pixel serves as the reference, so the check is that the whole picture has one
    // colour, whichever that is.
    const Color backdrop = p.At(0, 0);
    EXPECT_EQ(eng::test::CountNot(p, backdrop), 0) << "pixels off the backdrop " << backdrop.ToHex();
}
