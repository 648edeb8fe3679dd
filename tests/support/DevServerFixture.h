#pragma once
// The service layer's host (TechFixture) with the dev server on the loopback
// as its SDK server, short web limits and a known API key; the settings are
// restored afterwards.
#include "devserver/DevServer.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/TechFixture.h"

namespace testsupport {

class DevServerFixture : public TechFixture {
protected:
    void SetUp() override {
        TechFixture::SetUp();
        ASSERT_TRUE(server.Start());
        eng::Settings& s = eng::Settings::Current();
        s.Set("server.sdkBase", server.BaseUrl());
        s.Set("keys.sdkApiKey", kApiKey);
        s.Set("web.connectTimeoutMs", 1000);
        s.Set("web.timeoutMs", 2000);
    }
    void TearDown() override {
        eng::Web::Shutdown();
        server.Stop();
        eng::Settings::Current() = saved;
        TechFixture::TearDown();
    }

    static constexpr const char* kApiKey = "K-secret-0123456789";
    eng::Settings saved = eng::Settings::Current();
    devserver::DevServer server;
};

} // namespace testsupport
