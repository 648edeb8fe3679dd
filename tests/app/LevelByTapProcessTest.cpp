// The real binary played as a player does, by taps and presses alone (no
// bot): the fixed clock and a fixed seed make a shot's moment repeatable.
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using eng::test::TempDir;

namespace {
const char* kTapToStart = "/NoBlurCanvus/Home/TapToStart";
const char* kLevel1 = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0";

/// Runs the script on a fresh data folder with seed 5; the exit status.
int RunGame(const TempDir& dir, const std::string& script) {
    std::ofstream(dir / "run.txt") << script;
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --seed 5 --data-dir " +
                      dir.Path().string() + " --script " + (dir / "run.txt").string() + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
nlohmann::json Load(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}
/// Home past its intro, the tap text, the map, then level 1's button.
std::string IntoLevelOne() {
    return std::string("wait 3\npress ") + kTapToStart + "\nwait 3\npress " + kLevel1 + "\n";
}
} // namespace

// Level 1 won by one tap in the middle of the screen: 2.5 s after its button
// the next glass passes over the ball's (the shot lands from 2.40 s to 2.65 s).
TEST(LevelByTapProcess, OneTapAtTheRightMomentWinsLevelOne) {
    TempDir dir;
    const auto shot = dir / "shot.png";
    ASSERT_EQ(RunGame(dir, IntoLevelOne() + "wait 2.5\n"
                                        "expect GameScene.SceneStatus Game\n"
                                        "expect /CreateLevelPoint/Level/World/FloorFirst/Cup/Ball:tag GlassBall\n"
                                        "tap 0 0\n"
                                        "wait 0.25\n"
                                        "shot " + shot.string() + "\n"
                                        "wait 5\n"
                                        "dump " + (dir / "d.json").string() + "\nquit\n"),
              0);
    auto d = Load(dir / "d.json");
    EXPECT_EQ(d["records"]["GameDb"]["UnlockedLevel"], 1) << "level 1 won";
    EXPECT_EQ(d["records"]["GameDb"]["levelList"][0]["passedCount"], 1);
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(shot, std::string(keep) + "/level1_shot_by_tap.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// The menu button in a level takes the tap over the shoot area below it: the
// ball stays in its glass and the level goes back to the map.
TEST(LevelByTapProcess, TheMenuButtonReturnsToTheMapWithoutAShot) {
    TempDir dir;
    ASSERT_EQ(RunGame(dir, IntoLevelOne() + "wait 2.5\n"
                                        "expect /GameScene/View/UICanvas/ShootButton:active true\n"
                                        "tap -394.3 1006\n" // the menu button, top left
                                        "wait 0.2\n"
                                        "expect GameScene.changing true\n"
                                        "expect /CreateLevelPoint/Level/World/FloorFirst/Cup/Ball:tag GlassBall\n"
                                        "wait 3\n"
                                        "dump " + (dir / "d.json").string() + "\nquit\n"),
              0);
    auto d = Load(dir / "d.json");
    EXPECT_EQ(d["GameScene"]["SceneStatus"], "Map");
    EXPECT_EQ(d["records"]["GameDb"]["UnlockedLevel"], 0);
    EXPECT_FALSE(d["objects"].contains("/GameScene/View/UICanvas/ShootButton")) << "no shoot area on the map";
    EXPECT_FALSE(d["objects"].contains("/CreateLevelPoint/Level")) << "the level is taken down";
}

// A press whose button is covered or off screen fails with what is in the way.
TEST(LevelByTapProcess, APressOnACoveredButtonFails) {
    struct Row {
        const char* what;
        std::string script;
        const char* message;
    };
    const Row rows[] = {
        {"tap text still sliding in", std::string("frames 5\npress ") + kTapToStart + "\n", "is off screen"},
        {"level button under the home screen", std::string("wait 3\npress ") + kLevel1 + "\n", "the press goes to"},
        {"the shoot area has no button", IntoLevelOne() + "wait 2.5\npress /GameScene/View/UICanvas/ShootButton\n",
         "the object has no button"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        EXPECT_EQ(RunGame(dir, r.script), 1);
        std::ifstream in(dir / "out.txt");
        std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(out.find(r.message), std::string::npos) << out;
        EXPECT_NE(out.find("script line"), std::string::npos) << out;
    }
}
