#pragma once
// The service layer's host with frames as the app runs them, its server
// settings pointed at a dev server on the loopback. Switch plugins on in
// `settings` before StartHost().
#include "devserver/DevServer.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/BackdoorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

class TechOnDevServer : public BackdoorFixture {
protected:
    void SetUp() override {
        BackdoorFixture::SetUp();
        ASSERT_TRUE(server.Start());
        server.Reset(); // a fixture set up again keeps its server object
        eng::Settings& s = eng::Settings::Current();
        s.Set("server.sdkBase", server.BaseUrl());
        s.Set("server.spreadsheetBase", server.BaseUrl());
        s.Set("server.packagesBase", server.BaseUrl());
        s.Set("web.connectTimeoutMs", 1000);
        s.Set("web.timeoutMs", 3000);
    }
    void TearDown() override {
        eng::Web::Shutdown();
        server.Stop();
        eng::Settings::Current() = saved;
        BackdoorFixture::TearDown();
    }
    /// Frames until `done` holds (at most 5 s of wall time); false when it never did.
    bool FramesUntil(const std::function<bool()>& done) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < give_up) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Frames until no web request is in flight, then one more.
    void Settle() {
        EXPECT_TRUE(FramesUntil([] { return eng::Web::Pending() == 0; })) << "a request never completed";
        Frame();
    }

    eng::Settings saved = eng::Settings::Current();
    devserver::DevServer server;
};

} // namespace testsupport
