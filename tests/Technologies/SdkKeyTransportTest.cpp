// The SDK key rides on every request to the SDK server (configuration,
// cross-promotion, feedback, promotion codes, cloud data): it goes only over
// https, or plain http to the loopback.
#include "Technologies/TechMgr.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

namespace {

class SdkKeyTransport : public testsupport::ServiceFixture {};

TEST_F(SdkKeyTransport, APlainHttpBaseOnAnotherHostSendsNoKey) {
    struct Row {
        const char* base;
        bool keySent;
    } rows[] = {
        {"http://sdk.example.com/api/v4", false},
        {"HTTP://sdk.example.com", false},
        {"http://127.0.0.1.example.com/api", false},
        {"http://127.0.0.1@sdk.example.com/api", false},
        {"https://sdk.example.com/api/v4", true},
        {"http://127.0.0.1:9/api/v4", true},
        {"http://localhost:9/api/v4", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.base);
        // gtest has already run SetUp once before the body, so each row tears that down first and
        // starts a fresh host; settings, transport and the refusal flag of one row must not reach
        // the next.
        TearDown();
        SetUp();
        eng::Settings::Current().Set("server.sdkBase", r.base);
        eng::Settings::Current().Set("tech.enable.TzCloudData", true);
        eng::Settings::Current().Set("tech.enable.TzPromotion", true);
        int withKey = 0;
        // Counts api_key headers in place of any network traffic, and the 500 reply means no
        // plugin gets an answer it could work with.
        eng::Web::SetTransport([&withKey](const eng::WebCall& call) {
            for (const auto& [name, value] : call.headers)
                if (name == "api_key") ++withKey;
            return eng::WebResult{.status = 500, .body = "down"};
        });
        eng::LogCapture log;
        StartHost();
        for (int i = 0; i < 120; ++i) {
            eng::Web::Poll();
            Frames(1);
        }
        int refusals = 0;
        for (const std::string& line : log.Lines())
            if (line.find("server.sdkBase") != std::string::npos && line.find("is refused") != std::string::npos)
                ++refusals;
        EXPECT_EQ(withKey > 0, r.keySent) << withKey << " requests carried the key";
        // A refused base is told once for the whole run, however many plugins wanted to use it.
        EXPECT_EQ(refusals, r.keySent ? 0 : 1);
        EXPECT_EQ(TzKey::SdkBaseRefused, !r.keySent);
    }
}

} // namespace
