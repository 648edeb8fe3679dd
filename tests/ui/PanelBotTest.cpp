#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
int RunGame(const std::string& args) {
    std::string cmd = std::string(TAMBLO_BINARY) + " " + args + " --scene Game > /dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
} // namespace

// The bot plays on from level 1 past the first boss (level 3): the first
// cocktail is poured, JOHN's panel and the postcard are closed by the bot,
// and map 2 comes up, where the bot goes on playing.
TEST(PanelBotProcess, AutoplayPassesTheFirstMapAndOpensMapTwo) {
    eng::test::TempDir dir;
    const auto dump = dir / "end.json";
    std::ofstream(dir / "run.txt") << "frames 7200\ndump " << dump.string() << "\nquit\n";
    ASSERT_EQ(RunGame("--headless --autoplay --data-dir " + dir.Path().string() + " --script " + (dir / "run.txt").string()), 0);
    std::ifstream in(dump);
    auto d = nlohmann::json::parse(in);
    const auto& db = d["records"]["GameDb"];
    EXPECT_GE(db["LiqueurOpen"][0].get<int>(), 1);
    EXPECT_GE(db["UnlockedLevel"].get<int>(), 3);
    EXPECT_EQ(db["targetMapID"].get<int>(), 1);
}
