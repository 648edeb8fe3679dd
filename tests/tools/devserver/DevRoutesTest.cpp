// The dev server's default answers, asked over HTTP.
#include "devserver/DevRoutes.h"
#include "devserver/DevServer.h"

#include "platform/web/Web.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <thread>

using namespace eng;
using devserver::DevServer;
using nlohmann::json;

namespace {

struct RoutesFixture : ::testing::Test {
    DevServer server;
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override {
        Web::Shutdown();
        server.Stop();
    }
    WebResult Post(const std::string& path, const WebPairs& fields, WebPairs headers = {{"api_key", "K"}}) {
        return Await(Web::PostForm(server.BaseUrl() + path, fields, headers));
    }
    static WebResult Await(const WebRequest& req) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!req.Done() && std::chrono::steady_clock::now() < give_up) {
            Web::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(req.Done());
        return req.Result();
    }
};

} // namespace

TEST_F(RoutesFixture, ConfigAnswersByKeyAndEnvironment) {
    WebResult live = Post("/config", {{"key", "cc_tamblo"}, {"environment", "live"}});
    ASSERT_TRUE(live.IsOk()) << live.error;
    EXPECT_NE(live.body.find("<Sku>tamblo</Sku>"), std::string::npos);
    EXPECT_NE(live.body.find("<ConfigSource>live</ConfigSource>"), std::string::npos);

    WebResult cross = Post("/config", {{"key", "cross_sell"}, {"environment", "staging"}});
    EXPECT_NE(cross.body.find("<TzCrossSellConfig"), std::string::npos);

    struct Row {
        WebPairs fields;
        const char* starts;
    } rows[] = {
        {{{"key", "cc_other"}, {"environment", "live"}}, "<?xml"},
        {{{"key", "unknown"}, {"environment", "live"}}, "Error: no configuration for key [unknown]"},
        {{{"key", "cc_"}, {"environment", "live"}}, "Error:"},
        {{{"key", "cc_tamblo"}, {"environment", "local"}}, "Error: unknown environment"},
        {{{"key", "cc_tamblo"}}, "Error: unknown environment"},
    };
    for (const Row& r : rows) {
        WebResult got = Post("/config", r.fields);
        EXPECT_TRUE(got.IsOk()) << r.starts;
        EXPECT_TRUE(got.body.starts_with(r.starts)) << got.body.substr(0, 80);
    }
}

TEST_F(RoutesFixture, KeyHeadersAreRequired) {
    struct Row {
        const char* path;
        const char* header;
    } rows[] = {
        {"/config", "api_key"},
        {"/rate-us/feedback", "api_key"},
        {"/promotion/redeem", "api_key"},
        {"/clound-data/put-user-data", "api_key"},
        {"/clound-data/get-user-data", "api_key"},
        {"/clound-data/put-multiple-user-data", "api_key"},
        {"/clound-data/get-multiple-user-data", "api_key"},
        {"/backdoor/authenticate", "api_key"},
        {"/v2/api/buffer/put", "X-Vardune-API-Key"},
        {"/1/api/buffer/put", "X-Vardune-API-Key"},
    };
    for (const Row& r : rows) {
        WebResult without = Post(r.path, {{"sku", "tamblo"}}, {});
        EXPECT_EQ(without.status, 401) << r.path;
        EXPECT_NE(without.body.find(r.header), std::string::npos) << r.path;
        const bool feedback = std::string(r.path) == "/rate-us/feedback";
        WebResult with = Post(r.path, feedback ? WebPairs{{"sku", "tamblo"}, {"comment", "ok"}} : WebPairs{{"json_str", "[]"}},
                              {{r.header, "K"}});
        EXPECT_TRUE(with.IsOk()) << r.path << ": " << with.error;
    }
    WebResult geo = Await(Web::Get(server.BaseUrl() + "/geoip/v2.1/country/me"));
    EXPECT_EQ(geo.status, 401);
}

TEST_F(RoutesFixture, CloudDataRoundTrips) {
    EXPECT_EQ(Post("/clound-data/put-user-data", {{"key", "save"}, {"value", "{\"coins\":3}"}}).body, "success");
    EXPECT_EQ(Post("/clound-data/get-user-data", {{"key", "save"}, {"value", ""}}).body, "{\"coins\":3}");
    EXPECT_EQ(Post("/clound-data/get-user-data", {{"key", "nothing"}, {"value", ""}}).body, "");

    json many = json::array({{{"key", "a"}, {"value", "1"}}, {{"key", "b"}, {"value", "2"}}});
    EXPECT_EQ(Post("/clound-data/put-multiple-user-data", {{"json_str", many.dump()}}).body, "success");
    WebResult got = Post("/clound-data/get-multiple-user-data", {{"json_str", R"(["b","missing","save"])"}});
    json set = json::parse(got.body)["result_set"];
    EXPECT_EQ(set, json::parse(R"([{"key":"b","value":"2"},{"key":"save","value":"{\"coins\":3}"}])"));

    WebResult broken = Post("/clound-data/put-multiple-user-data", {{"json_str", "{not json"}});
    EXPECT_EQ(broken.status, 400);
    server.Reset();
    EXPECT_EQ(Post("/clound-data/get-user-data", {{"key", "save"}}).body, "");
}

TEST_F(RoutesFixture, PlaceholderAnswers) {
    EXPECT_EQ(Post("/backdoor/authenticate", {{"password", "tamblo"}}).body, "success");
    EXPECT_EQ(Post("/backdoor/authenticate", {{"password", "guess"}}).body, "password failed");
    EXPECT_EQ(Post("/backdoor/authenticate", {{"password", ""}}).body, "password failed");
    EXPECT_EQ(Post("/rate-us/feedback", {{"sku", "tamblo"}, {"comment", "nice%20game"}}).body, "success");
    EXPECT_EQ(Post("/1/api/buffer/put", {{"key", "k"}}, {{"X-Vardune-API-Key", "A"}}).body, "success");

    json good = json::parse(Post("/promotion/redeem", {{"sku", "tamblo"}, {"promotion_code", "TAMBLO100"}}).body);
    EXPECT_EQ(good["isSuceess"], true);
    EXPECT_EQ(good["reward_quantity"], 100);
    json bad = json::parse(Post("/promotion/redeem", {{"sku", "tamblo"}, {"promotion_code", "NOPE"}}).body);
    EXPECT_EQ(bad["isSuceess"], false);

    WebResult geo = Await(Web::Get(server.BaseUrl() + "/geoip/v2.1/country/me", {Web::BasicAuth("1", "2")}));
    json country = json::parse(geo.body)["country"];
    EXPECT_EQ(country["iso_code"], "DE");
    for (const char* lang : {"ja", "es", "zh-CN", "en", "de", "fr", "pt-BR", "ru"})
        EXPECT_TRUE(country["names"].contains(lang)) << lang;
}

TEST(DevRoutesTable, EveryRouteIsUnique) {
    std::set<std::string> seen;
    for (const auto& r : devserver::DefaultRoutes()) EXPECT_TRUE(seen.insert(r.method + " " + r.path).second) << r.path;
    EXPECT_EQ(seen.size(), 11u);
}

TEST_F(RoutesFixture, FeedbackDecodesItsCommentAndChecksTheForm) {
    struct Row {
        const char* what;
        WebPairs fields;
        int status;
    } rows[] = {
        {"the comment percent-encoded as the app sends it", {{"sku", "tamblo"}, {"comment", "caf%C3%A9%20%E2%98%83"}}, 200},
        {"no comment", {{"sku", "tamblo"}}, 400},
        {"fields out of order", {{"comment", "x"}, {"sku", "tamblo"}}, 400},
        {"an empty sku", {{"sku", ""}, {"comment", "x"}}, 400},
        {"not UTF-8 once decoded", {{"sku", "tamblo"}, {"comment", "%FF%FE"}}, 400},
    };
    for (const Row& r : rows) {
        WebResult res = Post("/rate-us/feedback", r.fields);
        EXPECT_EQ(res.status, r.status) << r.what << ": " << res.body;
        if (r.status == 200) {
            EXPECT_EQ(res.body, "success") << r.what;
        }
    }
    std::lock_guard lock(server.Store().mutex);
    EXPECT_EQ(server.Store().feedback, (std::vector<std::string>{"caf\xC3\xA9 \xE2\x98\x83"}));
}
