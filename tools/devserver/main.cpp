// tamblo_devserver: the local stand-in of the game's web services.
//   tamblo_devserver [--port N] [--host ADDRESS] [--quiet]
// The first line of its output names the address it serves ("--port 0" takes
// a free port); --quiet prints nothing after it. Put the printed address in
// the settings' "server.sdkBase",
// "server.analyticsUrl" and "server.geoipUrl". "GET /dev/received" lists what
// it received, secrets masked.
#include "devserver/DevServer.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

volatile std::sig_atomic_t s_quit = 0;

void OnSignal(int) { s_quit = 1; }

int Usage(const char* self) {
    std::fprintf(stderr, "usage: %s [--port N] [--host ADDRESS] [--quiet]\n", self);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int port = 8090;
    std::string host = "127.0.0.1";
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 65535) return Usage(argv[0]);
            port = static_cast<int>(v);
        } else if (arg == "--host" && i + 1 < argc) {
            host = argv[++i];
        } else if (arg == "--quiet") {
            // Started by the game, which reads the address line and then
            // nothing more.
            quiet = true;
        } else {
            return Usage(argv[0]);
        }
    }
    devserver::DevServer server;
    if (!server.Start(port, host)) {
        std::fprintf(stderr, "tamblo_devserver: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("tamblo_devserver: serving %s (Ctrl+C stops)\n", server.BaseUrl().c_str());
    std::fflush(stdout);
    size_t shown = 0;
    while (!s_quit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (quiet) continue;
        auto requests = server.Requests();
        for (; shown < requests.size(); ++shown) {
            // Method and path only: headers carry keys.
            std::printf("%s %s\n", requests[shown].method.c_str(), requests[shown].path.c_str());
            std::fflush(stdout);
        }
    }
    server.Stop();
    return 0;
}
