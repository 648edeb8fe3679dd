// tamblo_devserver: the local stand-in of the game's web services.
//   tamblo_devserver [--port N] [--host ADDRESS] [--quiet]
//                    [--is-new-ios-app true|false] [--cross-cell-rate PERCENT]
//                    [--interstitial-logic LIST]
// The last three set what the served remote configuration says: false shows
// the options board's rate button, a cross-cell rate of 100 makes every due
// advert a cross-promotion, and LIST is the interstitial schedule
// ("{4,0,3,60,2,100}" by default). The first line of its output names the address it serves ("--port 0" takes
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
    std::fprintf(stderr,
                 "usage: %s [--port N] [--host ADDRESS] [--quiet] [--is-new-ios-app true|false]\n"
                 "       [--cross-cell-rate PERCENT] [--interstitial-logic {N,N,...}]\n",
                 self);
    return 2;
}

/// A schedule as the configuration writes it: braces around whole numbers and commas.
bool IsScheduleList(const std::string& s) {
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return false;
    return s.find_first_not_of("0123456789,", 1) == s.size() - 1;
}

} // namespace

int main(int argc, char** argv) {
    int port = 8090;
    std::string host = "127.0.0.1";
    bool quiet = false;
    devserver::DevServer server;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 65535) return Usage(argv[0]);
            port = static_cast<int>(v);
        } else if (arg == "--host" && i + 1 < argc) {
            host = argv[++i];
        } else if (arg == "--is-new-ios-app" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (v != "true" && v != "false") return Usage(argv[0]);
            server.Store().isNewIOSApp = v == "true";
        } else if (arg == "--cross-cell-rate" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 100) return Usage(argv[0]);
            server.Store().crossCellRate = static_cast<int>(v);
        } else if (arg == "--interstitial-logic" && i + 1 < argc) {
            const std::string v = argv[++i];
            if (!IsScheduleList(v)) return Usage(argv[0]);
            server.Store().interstitialShowLogic = v;
        } else if (arg == "--quiet") {
            // Started by the game, which reads the address line and then
            // nothing more.
            quiet = true;
        } else {
            return Usage(argv[0]);
        }
    }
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
