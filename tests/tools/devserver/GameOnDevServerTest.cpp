// The whole game booted in-process against the dev server on the loopback:
// its start-up downloads the remote configuration, and a rewarded video loads.
#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "devserver/DevServer.h"
#include "platform/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(GameOnDevServer, StartUpDownloadsTheConfigurationAndAVideoLoads) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    // A copy taken before the two settings change. Writing it back at the end keeps this server's
    // address and the short ad delay out of later tests in the same process.
    eng::Settings saved = eng::Settings::Current();
    eng::Settings::Current().Set("server.sdkBase", server.BaseUrl());
    eng::Settings::Current().Set("ads.loadDelayMs", 200);
    {
        // Declared before the game, so it is destroyed after it and can still take what the game
        // logs while shutting down.
        eng::LogCapture log;
        eng::test::GameHarness game;
        // The limit is in real time because the download waits on a real socket, while frames run
        // as fast as the loop allows. The 1 ms sleep leaves the server time to reply.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!eng::Files::FileExists(TzRemote::ConfigFile) && std::chrono::steady_clock::now() < give_up) {
            game.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        size_t remoteAsks = 0;
        // Adds the comparison's true or false as 1 or 0, so requests with another key do not
        // count.
        for (const auto& r : server.Requests("/config")) remoteAsks += r.Field("key") == "cc_tamblo";
        ASSERT_EQ(remoteAsks, 1u);
        EXPECT_EQ(TechMgr::Remote()->Config().ConfigSource, "live");

        TzAd* ad = TechMgr::Ad();
        ad->LogEnabled(true);
        ad->OnVideoLoaded.Add(&log, [] { eng::Log::Info("[TzAd] rewarded video loaded"); });
        ad->LoadVideo();
        game.Seconds(0.5f);
        EXPECT_TRUE(ad->HasVideo());
        EXPECT_TRUE(log.Contains("[TzAd] rewarded video loaded"));
    }
    eng::Web::Shutdown();
    server.Stop();
    eng::Settings::Current() = saved;
}
