// The dev server as a child process: started from its program, asked over
// HTTP, and gone once stopped; the game's --dev-server starts it beside the
// game binary, stops it when the game ends (also when the game is killed),
// and stays offline without it.
#include "devserver/DevServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

using devserver::DevServerProcess;
using eng::test::TempDir;

namespace {

bool Answers(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(0, 300000);
    auto res = client.Get("/dev/received");
    return res && res->status == 200;
}

// Whether the port stops answering within a few seconds.
bool FallsSilent(int port) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        if (!Answers(port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int PortOf(const std::string& baseUrl) {
    std::smatch m;
    return std::regex_search(baseUrl, m, std::regex(R"(http://127\.0\.0\.1:(\d+))")) ? std::stoi(m[1]) : 0;
}

std::string Text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int RunGame(const std::string& binary, const TempDir& dir, const std::string& script, const std::string& extra = "") {
    std::ofstream(dir / "run.txt") << script;
    const std::string cmd = binary + " --headless --scene Game --dev-server" + extra + " --data-dir " + dir.Path().string() +
                            " --script " + (dir / "run.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : (WIFSIGNALED(rc) ? 128 + WTERMSIG(rc) : -1);
}

} // namespace

TEST(DevServerProcess, ServesOnAFreePortUntilStopped) {
    DevServerProcess server;
    std::string error;
    ASSERT_TRUE(server.Start(TAMBLO_DEVSERVER, error)) << error;
    const int port = PortOf(server.BaseUrl());
    ASSERT_GT(port, 0) << server.BaseUrl();
    EXPECT_TRUE(Answers(port));
    const pid_t pid = server.Pid();
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(server.BaseUrl(), "");
    EXPECT_NE(::kill(pid, 0), 0) << "the child is reaped";
    EXPECT_FALSE(Answers(port));
}

TEST(DevServerProcess, AProgramThatIsMissingOrGivesNoAddressIsAnError) {
    struct Row {
        const char* program;
        const char* error;
    } rows[] = {
        {"/nonexistent/tamblo_devserver", "no dev server program at /nonexistent/tamblo_devserver"},
        {"/bin/false", "ended or stayed silent"},
        // Echoes its arguments: a line, but no address.
        {"/bin/echo", "said \"--port 0 --quiet\" instead of its address"},
    };
    for (const Row& r : rows) {
        DevServerProcess server;
        std::string error;
        EXPECT_FALSE(server.Start(r.program, error)) << r.program;
        EXPECT_NE(error.find(r.error), std::string::npos) << r.program << ": " << error;
        EXPECT_FALSE(server.Running()) << r.program;
    }
}

TEST(DevServerProcess, TheGameStopsItsServerWhenItEndsOrIsKilled) {
    struct Row {
        const char* how;
        const char* script;
    } rows[] = {
        {"an orderly end", "webidle 3\nquit\n"},
        {"a kill", "webidle 3\nkill\n"},
    };
    for (const Row& r : rows) {
        TempDir dir;
        RunGame(TAMBLO_BINARY, dir, r.script);
        const std::string out = Text(dir / "out.txt");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(\[DevServer\] serving on (http://\S+))"))) << r.how << out;
        const int port = PortOf(m[1]);
        ASSERT_GT(port, 0) << r.how;
        EXPECT_TRUE(FallsSilent(port)) << "after " << r.how << " the server on port " << port << " still answers";
    }
}

TEST(DevServerProcess, WithoutTheProgramBesideItTheGameStaysOffline) {
    TempDir dir;
    const std::filesystem::path lone = dir / "tamblo";
    std::filesystem::copy_file(TAMBLO_BINARY, lone);
    ASSERT_EQ(RunGame(lone.string(), dir, "frames 30\nquit\n"), 0) << Text(dir / "out.txt");
    const std::string out = Text(dir / "out.txt");
    EXPECT_NE(out.find("[DevServer] no dev server program at " + (dir / "tamblo_devserver").string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the game stays offline"), std::string::npos) << out;
    EXPECT_EQ(out.find("serving on"), std::string::npos) << out;
}

// The dev server's own options choose what its remote configuration says, and
// the game's --dev-server-args hands them over: the rating button shows and
// every due advert is a cross-promotion on the schedule given.
TEST(DevServerProcess, ItsOptionsChooseTheServedConfiguration) {
    TempDir dir;
    const std::string args =
        " --dev-server-args '--is-new-ios-app false --cross-cell-rate 100 --interstitial-logic {1,0,1,0,1,100}'";
    // A first start downloads the configuration; the next one has it from its first frame.
    ASSERT_EQ(RunGame(TAMBLO_BINARY, dir, "frames 2\nwebidle 5\nquit\n", args), 0) << Text(dir / "out.txt");
    const std::string config = Text(dir / "TzRemote" / "RemoteConfig.xml");
    for (const char* served : {"<crossCellRate>100</crossCellRate>", "<IsNewIOSApp>false</IsNewIOSApp>",
                               "<AdInterstitialShowLogic>{1,0,1,0,1,100}</AdInterstitialShowLogic>"})
        EXPECT_NE(config.find(served), std::string::npos) << served << " in " << config;
    EXPECT_EQ(RunGame(TAMBLO_BINARY, dir,
                      "frames 60\n"
                      "press /NoBlurCanvus/Home/BlandButton/OptionButton\n"
                      "wait 1\n"
                      "expect /NoBlurCanvus/OptionBoard/Board/RateUs:active true\n"
                      "quit\n",
                      args),
              0)
        << Text(dir / "out.txt");
}

TEST(DevServerProcess, AnOptionOutOfRangeKeepsTheServerFromStarting) {
    for (const char* bad : {"--cross-cell-rate 101", "--cross-cell-rate x", "--is-new-ios-app no",
                            "--interstitial-logic {1,a}", "--interstitial-logic 1,2", "--cross-cell-rate"}) {
        SCOPED_TRACE(bad);
        TempDir dir;
        ASSERT_EQ(RunGame(TAMBLO_BINARY, dir, "frames 2\nquit\n", std::string(" --dev-server-args '") + bad + "'"), 0);
        const std::string out = Text(dir / "out.txt");
        EXPECT_NE(out.find("usage: "), std::string::npos) << out;
        EXPECT_NE(out.find("the game stays offline"), std::string::npos) << out;
    }
}
