// The game's process against what a player's system does to it: stored
// record versions it does not own, and SIGTERM during a frame that does not
// end.
#include "platform/storage/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using eng::test::TempDir;

namespace {

/// The game started headless on `dir` with `script`; its output goes to out.txt.
class GameProcess {
public:
    GameProcess(const TempDir& dir, const std::string& script) : m_out(dir / "out.txt") {
        std::ofstream(dir / "run.txt") << script;
        std::vector<std::string> args = {TAMBLO_BINARY, "--headless", "--scene", "Game", "--seed", "3", "--data-dir",
                                         dir.Path().string(), "--script", (dir / "run.txt").string()};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawn(&m_pid, TAMBLO_BINARY, &files, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~GameProcess() {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }
    /// The wait status once the process has ended within `seconds`; none if it still runs.
    std::optional<int> Ended(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m_status) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) m_status = status;
            else if (std::chrono::steady_clock::now() > until) break;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }
    void Signal(int sig) const { ::kill(m_pid, sig); }
    std::string Output() const {
        std::ifstream in(m_out);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// Waits until the output holds `text` (at most `seconds`).
    bool Shows(const std::string& text, double seconds) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Output().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    std::filesystem::path m_out;
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

} // namespace

// Records claiming the largest layout version for the program: the start
// neither loops nor migrates backwards, and the game plays.
TEST(TermProcess, StoredProgramVersionsDoNotHoldTheStart) {
    TempDir dir;
    {
        eng::Prefs prefs(eng::PrefsDef{.file = dir / eng::Prefs::FileName});
        prefs.SetString("TzCrossSellDb", R"({"AppCrossSellDsVersion":2147483647,"dbCrossSellDsVersion":0})");
        prefs.SetString("TzBackdoorDb", R"({"AppDbSchemaVersion":2147483647,"dbSchemaVersion":0})");
        ASSERT_TRUE(prefs.Save());
    }
    GameProcess game(dir, "wait 1\nquit\n");
    ASSERT_TRUE(game.Started());
    std::optional<int> status = game.Ended(60);
    ASSERT_TRUE(status) << "the start did not end:\n" << game.Output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.Output();
}

// A frame that does not end: the first SIGTERM waits for the frame, the
// second ends the process by the signal; before the first frame has ended
// one is enough; one SIGTERM in a frame that ends is an orderly end.
TEST(TermProcess, ASecondSigtermEndsAStuckFrame) {
    TempDir dir;
    GameProcess stuck(dir, "wait 0.5\nstall 60\nquit\n");
    ASSERT_TRUE(stuck.Started());
    ASSERT_TRUE(stuck.Shows("script: stalling", 30)) << stuck.Output();
    stuck.Signal(SIGTERM);
    EXPECT_FALSE(stuck.Ended(0.5)) << "the first SIGTERM waits for the frame:\n" << stuck.Output();
    stuck.Signal(SIGTERM);
    std::optional<int> status = stuck.Ended(5);
    ASSERT_TRUE(status) << "a second SIGTERM did not end the process:\n" << stuck.Output();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);

    // The first frame never ends: the start is stuck, and one SIGTERM ends it.
    TempDir first;
    GameProcess start(first, "stall 60\nquit\n");
    ASSERT_TRUE(start.Shows("script: stalling", 30)) << start.Output();
    start.Signal(SIGTERM);
    status = start.Ended(5);
    ASSERT_TRUE(status) << "a SIGTERM during a stuck start did not end the process:\n" << start.Output();
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);

    TempDir other;
    GameProcess running(other, "wait 0.5\nstall 2\nstall 60\nquit\n");
    ASSERT_TRUE(running.Shows("script: stalling", 30)) << running.Output();
    running.Signal(SIGTERM);
    status = running.Ended(10);
    ASSERT_TRUE(status) << running.Output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "an orderly end:\n" << running.Output();
}
