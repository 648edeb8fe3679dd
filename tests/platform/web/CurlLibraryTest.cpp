#include "platform/web/CurlLibrary.h"

#include "platform/LazyLibrary.h"
#include "platform/Log.h"
#include "platform/web/CurlTransport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace eng {

// Without libcurl every request fails as when offline, at once and in the
// usual way (through `failed`), and the reason is logged once.
TEST(CurlLibrary, WithoutTheLibraryEveryRequestFailsAsOffline) {
    LazyLibrary<CurlLibrary> missing({"libtamblo-no-curl.so.4"}, "web requests fail as offline");
    CurlLibrary::StandIn(&missing);
    struct Back {
        ~Back() { CurlLibrary::StandIn(nullptr); }
    } back;
    LogCapture log;
    {
        CurlTransport transport;
        std::vector<CurlTransport::Finished> failed;
        for (int i = 0; i < 2; ++i) {
            auto state = std::make_shared<WebRequestState>();
            transport.Start(WebCall{.url = "http://127.0.0.1:9/x"}, state, WebLimits{}, failed);
        }
        ASSERT_EQ(failed.size(), 2u);
        for (const auto& f : failed) {
            EXPECT_EQ(f.result.status, 0);
            EXPECT_NE(f.result.error.find("offline"), std::string::npos) << f.result.error;
            EXPECT_EQ(f.call.url, "http://127.0.0.1:9/x");
        }
        EXPECT_EQ(transport.Count(), 0u);
        EXPECT_TRUE(transport.Poll().empty());
        transport.CancelAll();
    }
    CurlTransport another;
    const auto& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("cannot load libtamblo-no-curl.so.4") != l.npos; }),
              1);
    EXPECT_TRUE(log.Contains("web requests fail as offline"));
    CurlLibrary::StandIn(nullptr);
    ASSERT_TRUE(CurlLibrary::Get());
}

} // namespace eng
