#include "devserver/DevServerProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace devserver {
namespace {

// The first line the child writes, within the time left; false on its end or
// silence.
bool ReadLine(int fd, int timeoutMs, std::string& line) {
    // A fixed end time keeps interrupted polls and slowly arriving bytes from stretching the wait
    // beyond timeoutMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char c = 0;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the write end closed before a newline came; a partial line counts as failure.
        if (n <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
}

} // namespace

DevServerProcess::~DevServerProcess() { Stop(); }

std::string DevServerProcess::BesideThisProgram(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The bare name then refers to the working directory, since access and execv do not search
    // PATH.
    if (ec) return name;
    return (self.parent_path() / name).string();
}

bool DevServerProcess::Start(const std::string& program, std::string& error, const std::vector<std::string>& extraArgs) {
    constexpr int timeoutMs = 5000;
    if (Running()) {
        error = "the dev server already runs";
        return false;
    }
    if (::access(program.c_str(), X_OK) != 0) {
        error = "no dev server program at " + program + " (" + std::strerror(errno) + ")";
        return false;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("no pipe for the dev server (") + std::strerror(errno) + ")";
        return false;
    }
    // The argument list is built before the fork: the child only execs.
    std::vector<std::string> words = {program, "--port", "0", "--quiet"};
    words.insert(words.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start the dev server (") + std::strerror(errno) + ")";
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec. The server dies
        // with us even when we crash; if we already died, it must not start.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(126);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(fds[1], STDOUT_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    m_pid = pid;
    std::string line;
    const bool said = ReadLine(fds[0], timeoutMs, line);
    ::close(fds[0]);
    const size_t at = line.find("http://");
    if (!said || at == std::string::npos) {
        error = said ? "the dev server said \"" + line + "\" instead of its address"
                     : "the dev server ended or stayed silent before telling its address";
        Stop();
        return false;
    }
    m_baseUrl = line.substr(at, line.find_first_of(" \t", at) - at);
    return true;
}

void DevServerProcess::Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    // Zero means the child still runs. Its pid (now reaped) or an error ends the loop.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Clearing the pid makes a second Stop do nothing, rather than signal a number the system may
    // have reused.
    m_pid = 0;
    m_baseUrl.clear();
}

} // namespace devserver
