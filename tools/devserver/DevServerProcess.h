#pragma once
// The dev server as a child process, for the game's --dev-server: the game
// never links the server's HTTP library (and the TLS stack behind it), so a
// start-up without the server pays nothing for it.
//
//   DevServerProcess server;
//   if (server.Start(DevServerProcess::BesideThisProgram("tamblo_devserver"), error))
//       settings.Set("server.sdkBase", server.BaseUrl());
//
// The child is stopped by Stop or the destructor, and dies with the process
// that started it if that one ends without either (a crash, a kill).
#include <string>
#include <vector>

#include <sys/types.h>

namespace devserver {

class DevServerProcess {
public:
    DevServerProcess() = default;
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    /// Runs `program --port 0 --quiet [extraArgs...]` and waits up to 5 s for
    /// the address it prints first. False with `error` set when the program is
    /// missing, ends, or says nothing in time (a child that did start is stopped).
    bool Start(const std::string& program, std::string& error, const std::vector<std::string>& extraArgs = {});
    /// Asks the child to stop (SIGTERM) and waits for it; SIGKILL after 3 s.
    void Stop();
    bool Running() const { return m_pid > 0; }
    /// "http://127.0.0.1:PORT"; empty when not running.
    const std::string& BaseUrl() const { return m_baseUrl; }
    pid_t Pid() const { return m_pid; }

    /// `name` in the folder of the running executable (/proc/self/exe).
    static std::string BesideThisProgram(const std::string& name);

private:
    pid_t m_pid = 0;
    std::string m_baseUrl;
};

} // namespace devserver
