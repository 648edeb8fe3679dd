// A run of the real binary with the bot: from the home screen to the map,
// level 1 entered from its button and won, the bartender's panel after it,
// and the unlock still there when the game starts again.
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

using eng::test::TempDir;

namespace {
int RunGame(const std::string& args) {
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game " + args + " > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
nlohmann::json Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}
} // namespace

TEST(LevelFlowRun, AutoplayWinsLevelOneAndTheUnlockIsKept) {
    TempDir dir;
    // A dump every half second over the first 14 s.
    std::string script;
    constexpr int kDumps = 28;
    for (int i = 0; i < kDumps; ++i)
        script += "wait 0.5\ndump " + (dir / ("d" + std::to_string(i) + ".json")).string() + "\n";
    script += "quit\n";
    std::ofstream(dir / "run.txt") << script;
    ASSERT_EQ(RunGame("--autoplay --data-dir " + dir.Path().string() + " --script " + (dir / "run.txt").string()), 0);

    int panelAt = -1;
    for (int i = 0; i < kDumps && panelAt < 0; ++i) {
        auto d = Read(dir / ("d" + std::to_string(i) + ".json"));
        const int unlocked = d["records"]["GameDb"]["UnlockedLevel"];
        ASSERT_LE(unlocked, 1) << "dump " << i;
        if (unlocked == 1 && d["GameScene"]["SceneStatus"] == "JohnOrFB") panelAt = i;
    }
    ASSERT_GE(panelAt, 0) << "no dump shows level 1 won with the bartender's panel open";

    std::ofstream(dir / "again.txt") << "frames 5\ndump " + (dir / "again.json").string() + "\nquit\n";
    ASSERT_EQ(RunGame("--data-dir " + dir.Path().string() + " --script " + (dir / "again.txt").string()), 0);
    EXPECT_EQ(Read(dir / "again.json")["records"]["GameDb"]["UnlockedLevel"], 1);
}
