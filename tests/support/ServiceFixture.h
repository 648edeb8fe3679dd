#pragma once
// The service layer's host on a real preferences file, with every server
// setting pointed at the dev server on the loopback.
#include "Technologies/TechMgr.h"
#include "devserver/DevServer.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/TechFixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

class ServiceFixture : public TechFixture {
protected:
    void SetUp() override {
        TechFixture::SetUp();
        ASSERT_TRUE(server.Start());
        eng::Settings& s = eng::Settings::Current();
        s.Set("server.analyticsUrl", server.BaseUrl());
        s.Set("server.geoipUrl", server.BaseUrl() + "/geoip/v2.1/country/me");
        s.Set("web.connectTimeoutMs", 1000);
        s.Set("web.timeoutMs", 2000);
    }
    void TearDown() override {
        eng::Web::SetTransport({});
        eng::Web::Shutdown();
        server.Stop();
        eng::Settings::Current() = saved;
        TechFixture::TearDown();
    }

    /// Frames with the web polled, as the app runs them, until `done` holds
    /// (at most 5 s of real time; false then).
    bool Settle(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            eng::Web::Poll();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Frames(2); // saves asked for at the end of a frame are written
        return true;
    }

    /// A new start on the same data folder: the old world and host are gone.
    void Restart() {
        m_world.reset();
        Singleton<TechMgr>::ResetForNewWorld();
        Singleton<GameMgr>::ResetForNewWorld();
        OpenPrefs();
        m_world = std::make_unique<eng::World>();
        StartHost();
    }

    devserver::DevServer server;
    eng::Settings saved = eng::Settings::Current();
};

} // namespace testsupport
