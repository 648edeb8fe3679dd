#include "platform/web/Web.h"

#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Each case starts with no server configured and the network replaced by a
// stand-in that records what it was asked.
struct WebFixture : ::testing::Test {
    Settings saved = Settings::Current();
    std::vector<WebCall> calls;
    WebResult answer{.status = 200, .body = "ok"};

    void SetUp() override {
        Web::SetTransport([this](const WebCall& c) {
            calls.push_back(c);
            return answer;
        });
    }
    void TearDown() override {
        Web::Shutdown();
        Web::SetTransport({});
        Settings::Current() = saved;
    }
};

} // namespace

TEST(WebEncoding, UrlEncodeKeepsUriDataCharactersOnly) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"-_.~!*'()", "-_.~!*'()"},
        {"a b", "a%20b"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"/?#[]@$,;:", "%2F%3F%23%5B%5D%40%24%2C%3B%3A"},
        {"\xC3\xA9", "%C3%A9"},
        {"\n%", "%0A%25"},
    };
    for (const Row& r : rows) EXPECT_EQ(Web::UrlEncode(r.in), r.out) << "input: " << r.in;
    EXPECT_EQ(Web::UrlEncode(std::string_view("a\0b", 3)), "a%00b");
}

TEST(WebEncoding, Base64PadsEveryTailLength) {
    struct Row {
        std::string in;
        const char* out;
    } rows[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\x00\xFE", 3), "/wD+"},
    };
    for (const Row& r : rows) EXPECT_EQ(Web::Base64(r.in), r.out) << "input size " << r.in.size();
}

TEST(WebEncoding, BasicAuthAndFormBodies) {
    EXPECT_EQ(Web::BasicAuth("Aladdin", "open sesame"),
              (WebPair{"Authorization", "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}));
    EXPECT_EQ(Web::EncodeForm({{"key", "cc_tamblo"}, {"environment", "live"}}), "key=cc_tamblo&environment=live");
    EXPECT_EQ(Web::EncodeForm({{"a b", "x&y"}, {"empty", ""}}), "a%20b=x%26y&empty=");
    EXPECT_EQ(Web::EncodeForm({}), "");
}

TEST(WebEncoding, LogNameDropsSchemeCredentialsAndQuery) {
    EXPECT_EQ(Web::LogName("https://sdk.example.com/config"), "sdk.example.com/config");
    EXPECT_EQ(Web::LogName("https://u:secret@geo.example.com/geoip/v2.1/country/me"),
              "geo.example.com/geoip/v2.1/country/me");
    EXPECT_EQ(Web::LogName("https://sheets.example.com/v4/spreadsheets/1/values/A1?key=SECRET#x"),
              "sheets.example.com/v4/spreadsheets/1/values/A1");
}

TEST(WebEncoding, SecretsGoOverHttpsOrToTheLoopbackOnly) {
    struct Row {
        const char* url;
        bool allowed;
    };
    const Row rows[] = {
        {"https://analytics.example.com/1/api/buffer/put", true},
        {"HTTPS://geo.example.com", true},
        {"http://127.0.0.1:8090/v2/api/buffer/put", true},
        {"http://127.5.6.7/x", true},
        {"http://localhost:9000/geoip", true},
        {"http://[::1]:80/", true},
        {"http://analytics.example.com/1/api/buffer/put", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"http://127.0.0/x", false},
        {"http://1270.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"/v2/api/buffer/put", false},
        {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(Web::MayCarrySecrets(r.url), r.allowed) << r.url;
}

TEST_F(WebFixture, RefusedAddressesFailAtOnceWithoutATransport) {
    struct Row {
        const char* url;
        const char* error;
    } rows[] = {
        {"file:///etc/passwd", "unsupported URL scheme \"file\""},
        {"ftp://files.example.com/a", "unsupported URL scheme \"ftp\""},
        {"FTP://files.example.com/a", "unsupported URL scheme \"ftp\""},
        {"gopher://example.com", "only http and https"},
        {"example.com/config", "only http and https"},
        {"http:///config", "malformed URL"},
        {"https://?q", "malformed URL"},
    };
    LogCapture log;
    for (const Row& r : rows) {
        for (WebRequest req : {Web::Get(r.url), Web::PostForm(r.url, {{"a", "b"}})}) {
            ASSERT_TRUE(req.Done()) << r.url;
            EXPECT_FALSE(req.Result().IsOk()) << r.url;
            EXPECT_NE(req.Result().error.find(r.error), std::string::npos) << r.url << ": " << req.Result().error;
        }
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("refused"));
}

TEST_F(WebFixture, NoServerConfiguredFailsOfflineQuietly) {
    EXPECT_EQ(Web::ServerUrl("server.sdkBase", "/config"), "/config");
    LogCapture log;
    WebRequest a = Web::PostForm(Web::ServerUrl("server.sdkBase", "/config"), {{"key", "cc_tamblo"}});
    WebRequest b = Web::Get(Web::ServerUrl("server.geoipBase", "/geoip/v2.1/country/me"));
    WebRequest c = Web::Get("");
    for (const WebRequest* r : {&a, &b, &c}) {
        ASSERT_TRUE(r->Done());
        EXPECT_EQ(r->Result().error, "offline");
        EXPECT_EQ(r->Result().status, 0);
    }
    EXPECT_TRUE(calls.empty()) << "an offline request reaches no transport";
    EXPECT_LE(log.Lines().size(), 1u);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("Warning"), std::string::npos) << line;
}

TEST_F(WebFixture, ServerUrlJoinsBaseAndPath) {
    Settings::Current().Set("server.sdkBase", "https://sdk.example.com/api/");
    EXPECT_EQ(Web::ServerUrl("server.sdkBase", "/config"), "https://sdk.example.com/api/config");
    Settings::Current().Set("server.sdkBase", "https://sdk.example.com");
    EXPECT_EQ(Web::ServerUrl("server.sdkBase", "/config"), "https://sdk.example.com/config");
}

TEST_F(WebFixture, ResultAppearsOnlyInPoll) {
    WebRequest req = Web::PostForm("https://sdk.example.com/config", {{"key", "cc_tamblo"}, {"environment", "live"}},
                                   {{"api_key", "K"}});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(req.Done());
    EXPECT_EQ(req.Result().error, "pending");
    EXPECT_EQ(Web::Pending(), 1u);
    Web::Poll();
    ASSERT_TRUE(req.Done());
    EXPECT_TRUE(req.Result().IsOk());
    EXPECT_EQ(req.Result().body, "ok");
    EXPECT_EQ(Web::Pending(), 0u);

    const WebCall& c = calls[0];
    EXPECT_EQ(c.method, WebMethod::Post);
    EXPECT_EQ(c.body, "key=cc_tamblo&environment=live");
    EXPECT_EQ(c.fields, (WebPairs{{"key", "cc_tamblo"}, {"environment", "live"}}));
    EXPECT_EQ(c.headers, (WebPairs{{"api_key", "K"}}));
}

TEST_F(WebFixture, ErrorStatusFailsAndKeepsTheBody) {
    answer = {.status = 404, .body = "Error: nothing here"};
    WebRequest req = Web::Get("http://geo.example.com/geoip/v2.1/country/me");
    Web::Poll();
    EXPECT_FALSE(req.Result().IsOk());
    EXPECT_EQ(req.Result().error, "HTTP 404");
    EXPECT_EQ(req.Result().status, 404);
    EXPECT_EQ(req.Result().body, "Error: nothing here");

    answer = {.status = 399, .body = "odd but fine"};
    WebRequest fine = Web::Get("http://geo.example.com/x");
    Web::Poll();
    EXPECT_TRUE(fine.Result().IsOk());
}

TEST_F(WebFixture, LogsNameMethodPathAndStatusButNoSecrets) {
    Log::SetChannel("Web", true);
    LogCapture log;
    Web::PostForm("https://user:PASS@sdk.example.com/config?token=QUERYKEY", {{"key", "FIELDVALUE"}},
                  {{"api_key", "HEADERSECRET"}});
    Web::Poll();
    Log::SetChannel("Web", false);
    EXPECT_TRUE(log.Contains("POST sdk.example.com/config -> 200"));
    for (const char* secret : {"HEADERSECRET", "QUERYKEY", "PASS", "FIELDVALUE"})
        EXPECT_FALSE(log.Contains(secret)) << secret;
}

TEST_F(WebFixture, CancelEndsTheRequestAndDropsItsReply) {
    WebRequest req = Web::Get("https://sdk.example.com/slow");
    int calledBack = 0;
    req.OnDone([&](const WebResult& r) {
        ++calledBack;
        EXPECT_EQ(r.error, "cancelled");
    });
    req.Cancel();
    EXPECT_TRUE(req.Done());
    Web::Poll();
    EXPECT_EQ(req.Result().error, "cancelled");
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(Web::Pending(), 0u);
}

TEST_F(WebFixture, OnDoneRunsInPollAndAtOnceWhenAlreadyDone) {
    WebRequest req = Web::Get("https://sdk.example.com/a");
    std::vector<std::string> seen;
    req.OnDone([&](const WebResult& r) {
        seen.push_back(r.body);
        // A callback may start the next request; it completes at a later Poll.
        Web::Get("https://sdk.example.com/b").OnDone([&](const WebResult& r2) { seen.push_back("b:" + r2.body); });
    });
    EXPECT_TRUE(seen.empty());
    Web::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok"}));
    Web::Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"ok", "b:ok"}));
    bool late = false;
    req.OnDone([&](const WebResult&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(WebFixture, ShutdownCompletesRequestsInFlightAsCancelled) {
    WebRequest req = Web::Get("https://sdk.example.com/a");
    Web::Shutdown();
    ASSERT_TRUE(req.Done());
    EXPECT_EQ(req.Result().error, "cancelled");
}

TEST(WebRequestHandle, EmptyHandleIsDoneWithAnError) {
    WebRequest none;
    EXPECT_FALSE(none.Valid());
    EXPECT_TRUE(none.Done());
    EXPECT_EQ(none.Result().error, "no request");
    none.Cancel();
}

TEST(WebLimitsSettings, DefaultsAndOverrides) {
    Settings saved = Settings::Current();
    WebLimits d = WebLimits::FromSettings();
    EXPECT_EQ(d.connectTimeoutMs, 5000);
    EXPECT_EQ(d.timeoutMs, 15000);
    EXPECT_EQ(d.maxReplyBytes, 4u << 20);
    Settings::Current().Set("web.connectTimeoutMs", 100);
    Settings::Current().Set("web.timeoutMs", 250);
    Settings::Current().Set("web.maxReplyBytes", 1024);
    WebLimits s = WebLimits::FromSettings();
    EXPECT_EQ(s.connectTimeoutMs, 100);
    EXPECT_EQ(s.timeoutMs, 250);
    EXPECT_EQ(s.maxReplyBytes, 1024u);
    // A zero or negative limit would mean "none" to curl: the default stays.
    Settings::Current().Set("web.timeoutMs", 0);
    Settings::Current().Set("web.maxReplyBytes", -5);
    EXPECT_EQ(WebLimits::FromSettings().timeoutMs, 15000);
    EXPECT_EQ(WebLimits::FromSettings().maxReplyBytes, 4u << 20);
    Settings::Current() = saved;
}

namespace {

class Fetcher : public Behaviour {
public:
    WebResult got;
    bool resumed = false;
    Routine Fetch(std::string url) {
        WebRequest req = Web::Get(url);
        co_await req.Wait();
        got = req.Result();
        resumed = true;
    }
};

} // namespace

TEST_F(WebFixture, RoutineAwaitingARequestResumesAfterCompletion) {
    World w;
    auto* f = w.CreateObject("Fetcher")->AddComponent<Fetcher>();
    f->StartRoutine("Fetch", f->Fetch("https://sdk.example.com/config"));
    w.Step(1.f / 60.f);
    w.Step(1.f / 60.f);
    EXPECT_FALSE(f->resumed) << "nothing completes without Poll";
    Web::Poll();
    EXPECT_FALSE(f->resumed) << "the routine resumes in the routine phase";
    w.Step(1.f / 60.f);
    ASSERT_TRUE(f->resumed);
    EXPECT_EQ(f->got.body, "ok");
}

TEST_F(WebFixture, RoutineAwaitingAnOfflineRequestResumesNextFrame) {
    World w;
    auto* f = w.CreateObject("Fetcher")->AddComponent<Fetcher>();
    f->StartRoutine("Fetch", f->Fetch(Web::ServerUrl("server.sdkBase", "/config")));
    EXPECT_FALSE(f->resumed);
    w.Step(1.f / 60.f);
    ASSERT_TRUE(f->resumed);
    EXPECT_EQ(f->got.error, "offline");
}
