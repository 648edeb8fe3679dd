#include "Technologies/TzKey.h"
#include "bot/BotBoot.h"
#include "core/GameBoot.h"
#include "devserver/DevServerProcess.h"
#include "platform/HeapPolicy.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"

// --dev-server: the game's servers, the tamblo_devserver program beside this
// one on a free loopback port, with every server setting pointed at them (a
// local try-out, end-to-end runs). It is stopped when the game ends.
int main(int argc, char** argv) {
    // A long session's memory: big blocks get mappings of their own, given
    // back when freed. A decision for the whole process, so it is made here,
    // before SDL and the first texture.
    eng::HeapPolicy::Configure();
    static devserver::DevServerProcess s_devServer;
    eng::GameHooks hooks = WithBot(MakeGameHooks());
    hooks.beforeSceneLoad = [boot = hooks.beforeSceneLoad] {
        if (eng::Application::Current()->options().devServer) {
            std::string error;
            if (s_devServer.Start(devserver::DevServerProcess::BesideThisProgram("tamblo_devserver"), error,
                                  eng::Application::Current()->options().devServerArgs)) {
                std::string base = s_devServer.BaseUrl();
                eng::Settings& s = eng::Settings::Current();
                for (const char* key : {"server.sdkBase", "server.analyticsBase", "server.geoipBase", "server.analyticsUrl",
                                        "server.spreadsheetBase", "server.packagesBase"})
                    s.Set(key, base);
                s.Set("server.geoipUrl", base + "/geoip/v2.1/country/me");
                // A development run: the service layer tells what it does.
                TzKey::EnableTechLogs = true;
                eng::Log::Info("[DevServer] serving on " + base);
            } else {
                eng::Log::Error("[DevServer] " + error + "; the game stays offline");
            }
        }
        if (boot) boot();
    };
    int status = eng::Application::Main(argc, argv, std::move(hooks));
    s_devServer.Stop();
    return status;
}
