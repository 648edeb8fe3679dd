// The real binary against the dev server: a first run downloads the remote
// configuration (cross-promotion share 100, every attempt due) and the
// promotion; in the second run the player enters level 1, the pacing's
// cross-promotion turn shows the full-screen view, and the player closes it
// by tapping its close button.
#include "devserver/DevServer.h"
#include "support/HostilePictures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using eng::test::TempDir;

namespace {

// Runs the binary through the shell and returns its exit code, or -1 if the command did not exit
// normally, so any trouble differs from 0. Each run overwrites log.txt, and Tail therefore shows
// the latest run only.
int RunGame(const TempDir& dir, const std::string& args) {
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --data-dir " + dir.Path().string() +
                      " --settings " + (dir / "settings.json").string() + " " + args + " > " +
                      (dir / "log.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The run's last lines, for a failure message.
std::string Tail(const TempDir& dir) {
    // If the log could not be opened, nothing is read and the message is just empty.
    std::ifstream in(dir / "log.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string out;
    // With 20 lines the loop starts at 12 and gives the last eight; with five it starts at 0. The
    // comparison comes first because size() is unsigned and 5 - 8 would wrap round to a huge
    // index.
    for (size_t i = lines.size() > 8 ? lines.size() - 8 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

} // namespace

TEST(CrossSellProcess, TheIntroShowsThePromotionAndTheCloseButtonClosesIt) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    {
        // The lock covers only the changes to the store; it is released before the game is
        // launched.
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossCellRate = 100;
        server.Store().interstitialShowLogic = "{1,0,1,0,1,0}";
    }
    TempDir dir;
    // The same key as "server.sdkBase" in the in-process tests, here as nested JSON. The temporary
    // stream is destroyed at the end of the statement, so the file is flushed and closed before
    // the game reads it.
    std::ofstream(dir / "settings.json") << nlohmann::json{{"server", {{"sdkBase", server.BaseUrl()}}}}.dump();

    // Real time, so that the replies arrive while the frames run.
    ASSERT_EQ(RunGame(dir, "--realtime --frames 240"), 0);
    ASSERT_TRUE(std::filesystem::exists(dir / "CrossSell" / "drevik_drevik_portrait.png"));
    ASSERT_TRUE(std::filesystem::exists(dir / "TzRemote" / "RemoteConfig.xml"));

    // The game is another process, so the path cannot be asked from the prefab as
    // CrossSellInGameTest does. It has to follow any renaming of these objects by hand.
    const std::string view = "/~TechMgr/~TzCrossSell/TzCrossSellAdPrefab/View";
    // The second run has no --realtime: it needs no downloads, only what the first run stored. The
    // script waits a fixed 300 frames for the view, then checks it, closes it and dumps the state
    // after 30 more frames.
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
    // The dump leaves hidden objects out, so a missing path means hidden. The script's expect
    // lines used the same path while the view was up, which guards against a misspelt path passing
    // here.
    EXPECT_FALSE(dump["objects"].contains(view)) << "the view is hidden again";
    const auto& apps = dump["records"]["TzCrossSellDb"]["appData"];
    // Asserted before the entries are indexed; drevik must come first of the two.
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0]["sku"], "drevik");
    EXPECT_EQ(apps[0]["impressionCount"], 1);
    // The server counts the requests of both runs, so exactly one means the first run downloaded
    // the picture and the second did not ask again.
    EXPECT_EQ(server.Requests("/crosssell/drevik_portrait.png").size(), 1u) << "the second run used the cached picture";
    server.Stop();
}

TEST(CrossSellProcess, PicturesThatAreNoPngWithinTheCapsAreNotKeptAndTheNextStartPlays) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    const std::vector<testsupport::HostilePicture> all = testsupport::HostilePictures();
    std::vector<testsupport::HostilePicture> served;
    // Picks the samples by their exact names, in the order written here, so served[i] later
    // matches the app "bad" + i. A renamed sample is not found, and the size assertion below
    // reports it.
    for (const char* want : {"a 16-bit PNM header of 19 bytes", "a JPEG", "a PNG 4097 pixels wide", "random bytes"})
        for (const auto& h : all)
            if (std::string(h.name) == want) served.push_back(h);
    ASSERT_EQ(served.size(), 4u);
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossCellRate = 100;
        server.Store().interstitialShowLogic = "{1,0,1,0,1,0}";
        auto& apps = server.Store().crossSellApps;
        // Drops the server's own apps, so that no good picture is on offer in this test.
        apps.clear();
        for (size_t i = 0; i < served.size(); ++i) {
            const std::string name = "bad" + std::to_string(i);
            apps.push_back({name, "Bad", "com.vardune." + name, name, name + ".png", "t1", 2});
            // Each body is sent as image/png whatever it holds, so the declared type cannot be the
            // reason for refusing it. App 0 gets bad0.png with the PNM header, app 1 bad1.png with
            // the JPEG, and so on.
            server.Script(devserver::CrossSellPicturePath(name + ".png"),
                          {.body = served[i].bytes, .contentType = "image/png", .sticky = true});
        }
    }
    TempDir dir;
    std::ofstream(dir / "settings.json") << nlohmann::json{{"server", {{"sdkBase", server.BaseUrl()}}}}.dump();

    ASSERT_EQ(RunGame(dir, "--realtime --frames 240"), 0) << Tail(dir);
    // One request each: the pictures were really fetched, and a refused one is not asked for again
    // within the run.
    for (size_t i = 0; i < served.size(); ++i)
        EXPECT_EQ(server.Requests(devserver::CrossSellPicturePath("bad" + std::to_string(i) + ".png")).size(), 1u)
            << served[i].name;
    // The iterator throws if the folder is missing, so the test cannot pass just because the game
    // never created it.
    for (const auto& e : std::filesystem::directory_iterator(dir / "CrossSell"))
        EXPECT_EQ(e.path().filename(), "TzCrossSellConfig.xml") << "nothing but the configuration is kept";

    // The next start, offline: the player enters level 1, where the pacing's
    // turn would show a promotion, and plays on.
    server.Stop();
    const std::string view = "/~TechMgr/~TzCrossSell/TzCrossSellAdPrefab/View";
    std::ofstream(dir / "run.txt") << "frames 60\n"
                                      "tap 0 0\n"
                                      "frames 60\n"
                                      "press /GameScene/View/UICanvas/LevelMenuBoard/MapUIGroup/Maps/Map0/ButtonGroup/Level0\n"
                                      "frames 300\n"
                                      "dump " << (dir / "d.json").string() << "\nquit\n";
    ASSERT_EQ(RunGame(dir, "--script " + (dir / "run.txt").string()), 0) << Tail(dir);
    std::ifstream in(dir / "d.json");
    auto dump = nlohmann::json::parse(in);
    // Shows that the game went on to the level and did not stop at the turn that had nothing to
    // show.
    EXPECT_EQ(dump["GameScene"]["SceneStatus"], "Game");
    EXPECT_FALSE(dump["objects"].contains(view)) << "no promotion without a picture";
    const auto& apps = dump["records"]["TzCrossSellDb"]["appData"];
    ASSERT_EQ(apps.size(), served.size());
    for (size_t i = 0; i < served.size(); ++i) {
        // The record stores the status as a number, and 0 is the state of an app still waiting for
        // its picture; a ready one has 1.
        EXPECT_EQ(apps[i]["status"], 0) << served[i].name << ": still preparing";
        EXPECT_EQ(apps[i]["fullAdFilename"], "") << served[i].name;
    }
}
