// The web layer over real HTTP against the dev server on the loopback.
#include "devserver/DevServer.h"

#include "platform/scene/World.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <thread>

using namespace eng;
using devserver::DevReply;
using devserver::DevServer;

namespace {

struct HttpFixture : ::testing::Test {
    Settings saved = Settings::Current();
    DevServer server;
    std::string base;

    void SetUp() override {
        ASSERT_TRUE(server.Start());
        base = server.BaseUrl();
        Settings& s = Settings::Current();
        s.Set("web.connectTimeoutMs", 1000);
        s.Set("web.timeoutMs", 2000);
    }
    void TearDown() override {
        Web::Shutdown();
        server.Stop();
        Settings::Current() = saved;
    }

    // Polls as the frame loop would, until the request is done (or 5 s pass).
    static const WebResult& Await(const WebRequest& req) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!req.Done() && std::chrono::steady_clock::now() < give_up) {
            Web::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(req.Done()) << "request still pending after 5 s";
        return req.Result();
    }
};

} // namespace

TEST_F(HttpFixture, FormFieldsAndHeadersArriveDecodedInOrder) {
    WebPairs fields = {{"key", "cc_tamblo"}, {"environment", "live"}, {"comment", "a b&c=d/\xC3\xA9+%"}};
    WebRequest req = Web::PostForm(base + "/config", fields, {{"api_key", "K-123"}, {"X-Extra", "two words"}});
    const WebResult& r = Await(req);
    ASSERT_TRUE(r.IsOk()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("<ConfigSource>live</ConfigSource>"), std::string::npos);

    auto seen = server.Requests("/config");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].form, fields);
    EXPECT_EQ(seen[0].Header("api_key"), "K-123");
    EXPECT_EQ(seen[0].Header("x-extra"), "two words");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpFixture, GetCarriesBasicAuthorisation) {
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().geoipUserId = "123456";
        server.Store().geoipLicenseKey = "abcdefghijkl";
    }
    WebRequest req = Web::Get(base + "/geoip/v2.1/country/me", {Web::BasicAuth("123456", "abcdefghijkl")});
    const WebResult& r = Await(req);
    ASSERT_TRUE(r.IsOk()) << r.error;
    EXPECT_NE(r.body.find("\"iso_code\":\"DE\""), std::string::npos);
    auto seen = server.Requests("/geoip/v2.1/country/me");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].Header("Authorization"), "Basic MTIzNDU2OmFiY2RlZmdoaWprbA==");
    EXPECT_TRUE(seen[0].body.empty());
}

TEST_F(HttpFixture, ErrorStatusesFailWithTheBodyKept) {
    server.Script("/promotion/redeem", {.status = 500, .body = "Error: database down"});
    struct Row {
        std::string path;
        int status;
        std::string body;
    } rows[] = {
        {"/no/such/path", 404, "Error: no route for POST /no/such/path"},
        {"/promotion/redeem", 500, "Error: database down"},
    };
    for (const Row& row : rows) {
        WebRequest req = Web::PostForm(base + row.path, {{"sku", "tamblo"}}, {{"api_key", "K"}});
        const WebResult& r = Await(req);
        EXPECT_FALSE(r.IsOk()) << row.path;
        EXPECT_EQ(r.status, row.status) << row.path;
        EXPECT_EQ(r.error, "HTTP " + std::to_string(row.status)) << row.path;
        EXPECT_EQ(r.body, row.body) << row.path;
    }
}

TEST_F(HttpFixture, DroppedConnectionAndLateReplyFail) {
    Settings::Current().Set("web.timeoutMs", 200);
    server.Script("/rate-us/feedback", {.body = "success", .drop = true});
    server.Script("/v2/api/buffer/put", {.body = "success", .delayMs = 1500});
    WebRequest dropped = Web::PostForm(base + "/rate-us/feedback", {{"sku", "tamblo"}}, {{"api_key", "K"}});
    WebRequest late = Web::PostForm(base + "/v2/api/buffer/put", {{"key", "k"}}, {{"X-Vardune-API-Key", "A"}});
    const WebResult& d = Await(dropped);
    EXPECT_FALSE(d.IsOk());
    EXPECT_FALSE(d.error.empty());
    const WebResult& t = Await(late);
    EXPECT_FALSE(t.IsOk());
    EXPECT_NE(t.error.find("timed out"), std::string::npos) << t.error;
}

TEST_F(HttpFixture, ReplySizeCapIsInclusive) {
    Settings::Current().Set("web.maxReplyBytes", 1000);
    server.Script("/config", {.body = std::string(1000, 'x')});
    server.Script("/config", {.body = std::string(1001, 'x')});
    WebRequest fits = Web::PostForm(base + "/config", {}, {{"api_key", "K"}});
    const WebResult& a = Await(fits);
    EXPECT_TRUE(a.IsOk()) << a.error;
    EXPECT_EQ(a.body.size(), 1000u);
    WebRequest over = Web::PostForm(base + "/config", {}, {{"api_key", "K"}});
    const WebResult& b = Await(over);
    EXPECT_FALSE(b.IsOk());
    EXPECT_EQ(b.error, "reply larger than 1000 bytes");
}

TEST_F(HttpFixture, RedirectsStayOnHttpAndNeverCarryCredentials) {
    struct Row {
        const char* name;
        std::function<WebRequest()> start;
        const char* error; ///< empty: followed to "/target"
        size_t targetHits;
    };
    const std::vector<Row> rows = {
        {"a plain GET follows", [&] { return Web::Get(base + "/old"); }, "", 1},
        {"basic authorisation follows none", [&] { return Web::Get(base + "/old", {Web::BasicAuth("1", "2")}); },
         "HTTP 302 redirect not followed", 0},
        {"a key header follows none", [&] { return Web::Get(base + "/old", {{"api_key", "k"}}); },
         "HTTP 302 redirect not followed", 0},
        {"a user in the address follows none",
         [&] { return Web::Get("http://user:pw@" + base.substr(7) + "/old"); }, "HTTP 302 redirect not followed", 0},
        {"a form POST follows none", [&] { return Web::PostForm(base + "/old", {{"a", "b"}}); },
         "HTTP 302 redirect not followed", 0},
        {"a file address is refused", [&] { return Web::Get(base + "/sneaky"); }, "only http and https", 0},
        {"four hops are too many", [&] { return Web::Get(base + "/hop1"); }, "redirect", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.Reset();
        server.Script("/old", {.status = 302, .headers = {{"Location", "/target"}}});
        server.Script("/target", {.body = "moved here"});
        server.Script("/sneaky", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
        for (int i = 1; i <= 4; ++i)
            server.Script("/hop" + std::to_string(i),
                          {.status = 302, .headers = {{"Location", i < 4 ? "/hop" + std::to_string(i + 1) : "/target"}}});
        WebRequest req = row.start();
        const WebResult& r = Await(req);
        if (*row.error == '\0') {
            EXPECT_TRUE(r.IsOk()) << r.error;
            EXPECT_EQ(r.body, "moved here");
        } else {
            EXPECT_FALSE(r.IsOk());
            EXPECT_NE(r.error.find(row.error), std::string::npos) << r.error;
            EXPECT_EQ(r.body.find("root:"), std::string::npos);
        }
        EXPECT_EQ(server.Requests("/target").size(), row.targetHits);
    }
}

TEST_F(HttpFixture, OfflineDefaultTouchesNoSocket) {
    WebRequest req = Web::PostForm(Web::ServerUrl("server.sdkBase", "/config"), {{"key", "cc_tamblo"}});
    ASSERT_TRUE(req.Done());
    EXPECT_EQ(req.Result().error, "offline");
    Web::Poll();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(Web::Pending(), 0u);
}

TEST_F(HttpFixture, CompletionWaitsForPoll) {
    WebRequest req = Web::Get(base + "/geoip/v2.1/country/me", {Web::BasicAuth("000000", "devLicense00")});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(req.Done()) << "no result may appear outside Poll";
    EXPECT_TRUE(Await(req).IsOk());
}

TEST_F(HttpFixture, ConcurrentRequestsBothComplete) {
    server.Script("/clound-data/get-user-data", {.body = "first", .delayMs = 150});
    server.Script("/clound-data/get-user-data", {.body = "second", .delayMs = 150});
    WebRequest a = Web::PostForm(base + "/clound-data/get-user-data", {{"key", "a"}}, {{"api_key", "K"}});
    WebRequest b = Web::PostForm(base + "/clound-data/get-user-data", {{"key", "b"}}, {{"api_key", "K"}});
    EXPECT_EQ(Web::Pending(), 2u);
    Await(a);
    Await(b);
    ASSERT_TRUE(a.Result().IsOk() && b.Result().IsOk()) << a.Result().error << " / " << b.Result().error;
    std::vector<std::string> bodies = {a.Result().body, b.Result().body};
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(server.Requests("/clound-data/get-user-data").size(), 2u);
}

namespace {

class Downloader : public Behaviour {
public:
    WebResult got;
    bool resumed = false;
    Routine Download(std::string url) {
        WebRequest req = Web::PostForm(url, {{"key", "cc_tamblo"}, {"environment", "staging"}}, {{"api_key", "K"}});
        co_await req.Wait();
        got = req.Result();
        resumed = true;
    }
};

} // namespace

TEST_F(HttpFixture, RoutineResumesAfterTheReply) {
    World w;
    auto* d = w.CreateObject("Downloader")->AddComponent<Downloader>();
    d->StartRoutine("Download", d->Download(base + "/config"));
    for (int frame = 0; frame < 600 && !d->resumed; ++frame) {
        Web::Poll();
        w.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(d->resumed);
    EXPECT_TRUE(d->got.IsOk()) << d->got.error;
    EXPECT_NE(d->got.body.find("<ConfigSource>staging</ConfigSource>"), std::string::npos);
}

TEST_F(HttpFixture, ScriptsQueueOrStickAndResetForgets) {
    auto post = [&] { return Await(Web::PostForm(base + "/backdoor/authenticate", {{"password", "x"}}, {{"api_key", "K"}})); };
    server.Script("/backdoor/authenticate", {.body = "one"});
    server.Script("/backdoor/authenticate", {.body = "two"});
    EXPECT_EQ(post().body, "one");
    EXPECT_EQ(post().body, "two");
    EXPECT_EQ(post().body, "password failed") << "the default route answers once the queue is empty";
    server.Script("/backdoor/authenticate", {.status = 503, .body = "busy", .sticky = true});
    EXPECT_EQ(post().status, 503);
    EXPECT_EQ(post().status, 503);
    EXPECT_EQ(server.Requests().size(), 5u);
    server.Reset();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(post().body, "password failed");
}

TEST(DevServerLifetime, StartsOnAFreePortAndStops) {
    DevServer a, b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    EXPECT_GT(a.Port(), 0);
    EXPECT_NE(a.Port(), b.Port());
    EXPECT_FALSE(a.Start()) << "already running";
    DevServer clash;
    EXPECT_FALSE(clash.Start(a.Port())) << "the port is taken";
    a.Stop();
    EXPECT_FALSE(a.Running());
    EXPECT_EQ(a.Port(), 0);
    a.Stop();
}
