// Endless mode played as a player does, by script and input only: the home
// screen's EndlessButton, shots by taps, the game over and its result button,
// the way home by the menu button and by the back key.
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using eng::test::TempDir;

namespace {
const char* kEndless = "/NoBlurCanvus/Home/EndlessButton";
const char* kTapToStart = "/NoBlurCanvus/Home/TapToStart";
const char* kResult = "/GameScene/View/UICanvas/EndlessUI/ResultButton";
const char* kMenu = "/GameScene/View/UICanvas/UIObjects/MenuButton";
const char* kLevel1 = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0";

int RunGame(const TempDir& dir, const std::string& script, int seed = 6) {
    std::ofstream(dir / "run.txt") << script;
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --seed " + std::to_string(seed) +
                      " --data-dir " + dir.Path().string() + " --script " + (dir / "run.txt").string() + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
nlohmann::json Load(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}
std::string Out(const TempDir& dir) {
    std::ifstream in(dir / "out.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}
/// Taps the middle of the screen every 2 s until the run is over (at most
/// `shots`). With seed 6 and the first tap 2.8 s after the endless button, the
/// first shot lands in floor 1 and a later one misses.
std::string Shots(int shots) {
    std::string s;
    for (int i = 0; i < shots; ++i) s += "tap 0 0\nwait 2\n";
    return s;
}
void Keep(const std::filesystem::path& shot, const char* name) {
    if (const char* keep = std::getenv("TAMBLO_KEEP_SHOTS"))
        std::filesystem::copy_file(shot, std::string(keep) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}
} // namespace

// Home, the endless button, a run played by taps to its game over (the
// first landing passes the best score of 0 and shows the banner), the
// result button's second run, then the menu button home, and the home
// screen works as after start-up: its tap text opens the map, where level 1
// plays as a level.
TEST(EndlessProcess, RunByTapsGameOverResultButtonAndMenuHome) {
    TempDir dir;
    const std::string d = dir.Path().string();
    ASSERT_EQ(RunGame(dir, std::string("wait 3\npress ") + kEndless +
                               "\nwait 2.8\n"
                               "expect GameScene.SceneStatus Game\n"
                               "expect GameScene.isInLevelMode false\n"
                               "expect Endless.floorsBuilt 4\n"
                               "expect Endless.gamePoint 0\n"
                               "shot " + d + "/floor1.png\n" +
                               "tap 0 0\nwait 1\n"
                               "expect Endless.gamePoint 1\n"
                               "expect Endless.overHigh true\n"
                               "expect /GameScene/View/UICanvas/UIObjects/NewHighText:text New Best\n"
                               "wait 1\n" +
                               Shots(12) +
                               "expect " + kResult + ":active true\n"
                               "expect GameScene.GameOver true\n"
                               "shot " + d + "/gameover.png\n"
                               "dump " + d + "/over.json\n"
                               "press " + kResult +
                               "\nwait 2\n"
                               "expect Endless.runs 2\n"
                               "expect Endless.gamePoint 0\n"
                               "expect Endless.inCup true\n"
                               "expect GameScene.GameOver false\n"
                               "press " + kMenu +
                               "\nwait 3\n"
                               "expect GameScene.SceneStatus Home\n"
                               "expect GameScene.isInLevelMode true\n"
                               "expect GameScene.changing false\n"
                               "expect Endless.ball false\n"
                               "dump " + d + "/home.json\n"
                               "press " + kTapToStart +
                               "\nwait 3\n"
                               "expect GameScene.SceneStatus Map\n"
                               "press " + kLevel1 +
                               "\nwait 2.5\n"
                               "expect GameScene.SceneStatus Game\n"
                               "expect GameScene.isInLevelMode true\n"
                               "expect /CreateLevelPoint/Level/World/FloorFirst/Cup/Ball:tag GlassBall\n"
                               "quit\n"),
              0)
        << Out(dir);
    auto over = Load(dir / "over.json");
    const int score = over["Endless"]["gamePoint"];
    EXPECT_GT(score, 0) << "the score rose with the landings";
    EXPECT_GE(over["Endless"]["floorsBuilt"].get<int>(), 4 + score) << "one floor built per landing";
    const auto& db = over["records"]["GameDb"];
    EXPECT_EQ(db["endlessHighestScore"], score) << "the first run's score is the best";
    ASSERT_EQ(db["endlessRetrySessionList"].size(), 1u);
    EXPECT_EQ(db["endlessRetrySessionList"][0]["score"], score);
    EXPECT_EQ(db["endlessRetrySessionList"][0]["newHigh"], true);
    EXPECT_EQ(db["levelList"][0]["enterLevelAppTime"], 0) << "an endless run does not write level 1's entry";
    EXPECT_NEAR(db["endlessGiftRate"].get<float>(), 0.68f, 1e-5) << "a new best with one record";

    auto home = Load(dir / "home.json");
    const auto& db2 = home["records"]["GameDb"];
    ASSERT_EQ(db2["endlessRetrySessionList"].size(), 2u) << "the second run, left by the menu button, is recorded once";
    EXPECT_EQ(db2["endlessRetrySessionList"][1]["score"], 0);
    EXPECT_EQ(db2["endlessRetrySessionList"][1]["reachCupBottom"], "First") << "this run's cup, not the last run's";
    EXPECT_EQ(db2["endlessHighestScore"], score) << "the best is stored";
    EXPECT_NEAR(db2["endlessGiftRate"].get<float>(), 0.68f, 1e-5) << "leaving does not change the gift rate";
    EXPECT_FALSE(home["objects"].contains("/CreateEndlessPoint/InfinityLevel")) << "the run is taken down";
    Keep(dir / "floor1.png", "endless_floor1.png");
    Keep(dir / "gameover.png", "endless_game_over.png");
}

// The back key leaves a run that has ended in a game over: the run was
// recorded at its game over and is not recorded again; entering again later
// starts a fresh run.
TEST(EndlessProcess, BackKeyAfterGameOverRecordsOnceAndEnteringAgainStartsAFreshRun) {
    TempDir dir;
    const std::string d = dir.Path().string();
    ASSERT_EQ(RunGame(dir, std::string("wait 3\npress ") + kEndless + "\nwait 2.8\n" + Shots(12) +
                               "expect " + kResult + ":active true\n"
                               "back\n"
                               "wait 3\n"
                               "expect GameScene.SceneStatus Home\n"
                               "dump " + d + "/home.json\n"
                               "press " + kEndless +
                               "\nwait 2\n"
                               "expect GameScene.SceneStatus Game\n"
                               "expect Endless.runs 2\n"
                               "expect Endless.gamePoint 0\n"
                               "expect Endless.floorsBuilt 4\n"
                               "expect Endless.inCup true\n"
                               "tap 0 0\nwait 1.6\n"
                               "back\nwait 3\n"
                               "expect GameScene.SceneStatus Home\n"
                               "dump " + d + "/home2.json\n"
                               "quit\n"),
              0)
        << Out(dir);
    EXPECT_EQ(Load(dir / "home.json")["records"]["GameDb"]["endlessRetrySessionList"].size(), 1u);
    EXPECT_EQ(Load(dir / "home2.json")["records"]["GameDb"]["endlessRetrySessionList"].size(), 2u);
}

// A game over is stored at once: the process killed right after it keeps
// the run's record, the best and the next run's gift rate.
TEST(EndlessProcess, AGameOverSurvivesAKill) {
    TempDir dir;
    const std::string d = dir.Path().string();
    ASSERT_EQ(RunGame(dir, std::string("wait 3\npress ") + kEndless + "\nwait 2.8\n" + Shots(12) +
                               "expect " + kResult + ":active true\nkill\n"),
              0)
        << Out(dir);
    ASSERT_EQ(RunGame(dir, "wait 1\ndump " + d + "/after.json\nquit\n"), 0) << Out(dir);
    const auto db = Load(dir / "after.json")["records"]["GameDb"];
    EXPECT_EQ(db["endlessRetrySessionList"].size(), 1u);
    EXPECT_EQ(db["endlessHighestScore"], 1);
    EXPECT_NEAR(db["endlessGiftRate"].get<float>(), 0.68f, 1e-5);
}

// A run left while the ball still drops into its first glass is recorded
// without cup kinds or cup flags: it has no glass yet.
TEST(EndlessProcess, ARunLeftBeforeItsFirstLandingRecordsNoCup) {
    TempDir dir;
    const std::string d = dir.Path().string();
    ASSERT_EQ(RunGame(dir, std::string("wait 3\npress ") + kEndless + "\nwait 0.6\n"
                               "expect Endless.inCup false\n"
                               "press " + kMenu + "\nwait 3\n"
                               "expect GameScene.SceneStatus Home\n"
                               "dump " + d + "/home.json\nquit\n"),
              0)
        << Out(dir);
    const auto runs = Load(dir / "home.json")["records"]["GameDb"]["endlessRetrySessionList"];
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["score"], 0);
    EXPECT_EQ(runs[0]["reachCupBottom"], "");
    EXPECT_EQ(runs[0]["reachCupTop"], "");
}
