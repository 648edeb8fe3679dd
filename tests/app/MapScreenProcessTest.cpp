/*
 * Follows one process run from the home screen into a level: the script's expect steps stop the
 * run at a wrong screen, and its final dump is read back as JSON to see which level started.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

using eng::test::TempDir;

// The real binary on a fresh data folder: the home screen, a tap anywhere,
// then level 1's button on the first map starts level index 0.
TEST(MapScreenProcess, TapThenLevelOneStartsTheFirstLevel) {
    TempDir dir;
    const std::string button = "/GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0";
    std::ofstream(dir / "run.txt") << "frames 60\n"
                                      "expect GameScene.SceneStatus Home\n"
                                      "tap 0 0\n"
                                      "frames 60\n"
                                      "expect GameScene.SceneStatus Map\n"
                                      "press " << button << "\n"
                                      "frames 10\n"
                                      "dump " << (dir / "d.json").string() << "\nquit\n";
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --data-dir " + dir.Path().string() +
                      " --script " + (dir / "run.txt").string() + " > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    // These checks are fatal because a run that failed or was killed may have left no dump to
    // parse. A failed expect in the script also ends up here, as a nonzero status.
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0);
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_EQ(dump["GameScene"]["SceneStatus"], "Game");
    // Levels are counted from zero, in the record as in the button's name.
    EXPECT_EQ(dump["records"]["GameDb"]["GameLevel"], 0);
}
