// The real binary against the dev server: a first run downloads the remote
// configuration (cross-promotion share 100, every attempt due) and the
// promotion; in the second run the player enters level 1, the pacing's
// cross-promotion turn shows the full-screen view, and the player closes it
// by tapping its close button.
#include "devserver/DevServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using eng::test::TempDir;

namespace {

int RunGame(const TempDir& dir, const std::string& args) {
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --data-dir " + dir.Path().string() +
                      " --settings " + (dir / "settings.json").string() + " " + args + " > " +
                      (dir / "log.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The run's last lines, for a failure message.
std::string Tail(const TempDir& dir) {
    std::ifstream in(dir / "log.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string out;
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

} // namespace

TEST(CrossSellProcess, TheIntroShowsThePromotionAndTheCloseButtonClosesIt) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossCellRate = 100;
        server.Store().interstitialShowLogic = "{1,0,1,0,1,0}";
    }
    TempDir dir;
    std::ofstream(dir / "settings.json") << nlohmann::json{{"server", {{"sdkBase", server.BaseUrl()}}}}.dump();

    // Real time, so that the replies arrive while the frames run.
    ASSERT_EQ(RunGame(dir, "--realtime --frames 240"), 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "CrossSell" / "drevik_drevik_portrait.png"));
    ASSERT_TRUE(std::filesystem::exists(dir / "TzRemote" / "RemoteConfig.xml"));

    const std::string view = "/~TechMgr/~TzCrossSell/TzCrossSellAdPrefab/View";
    std::ofstream(dir / "run.txt") << "frames 60\n"
                                      "tap 0 0\n"
                                      "frames 60\n"
                                      "press /GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0\n"
                                      "frames 300\n"
                                      "expect " << view << ":active true\n"
                                      "expect " << view << "/DarkenPanel:active true\n"
                                      "press " << view << "/CloseBtn\n"
                                      "frames 30\n"
                                      "dump " << (dir / "d.json").string() << "\nquit\n";
    ASSERT_EQ(RunGame(dir, "--script " + (dir / "run.txt").string()), 0) << Tail(dir);
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    EXPECT_FALSE(dump["objects"].contains(view)) << "the view is hidden again";
    const auto& apps = dump["records"]["TzCrossSellDb"]["appData"];
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0]["sku"], "drevik");
    EXPECT_EQ(apps[0]["impressionCount"], 1);
    EXPECT_EQ(server.Requests("/crosssell/drevik_portrait.png").size(), 1u) << "the second run used the cached picture";
    server.Stop();
}
