// "GET /dev/received" over real HTTP: what a client sent comes back in order,
// with keys and credentials masked and everything else as sent.
#include "devserver/DevReceived.h"
#include "devserver/DevServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Headers and query come as a list of name and value objects, not as one object, so they have to
// be searched; the first match wins. The marker for a missing name cannot be confused with an
// empty or a masked value.
std::string ValueOf(const json& pairs, const std::string& name) {
    for (const auto& p : pairs)
        if (p["name"] == name) return p["value"];
    return "<absent>";
}

TEST(DevReceived, ListsRequestsWithSecretsMasked) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    // This client waits for each reply, so the three requests reach the server one after another
    // and their order in the list is certain.
    httplib::Client client("127.0.0.1", server.Port());
    httplib::Headers headers = {{"api_key", "sdk-secret"}, {"X-Game", "tamblo"}};
    // The result is true as soon as a reply arrives, whatever its status: the test needs the
    // requests to be recorded, not accepted.
    ASSERT_TRUE(client.Post("/backdoor/authenticate", headers, "password=hunter2&user=ann",
                            "application/x-www-form-urlencoded"));
    ASSERT_TRUE(client.Get("/geoip/v2.1/country/me?lang=en", {{"Authorization", "Basic dTpw"}}));
    ASSERT_TRUE(client.Post("/v2/api/buffer/put", {{"X-Vardune-API-Key", "k"}}, R"({"a":1})", "application/json"));

    auto res = client.Get("/dev/received");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    json list = json::parse(res->body);
    ASSERT_EQ(list.size(), 3u) << "the list does not hold its own request";

    EXPECT_EQ(list[0]["method"], "POST");
    EXPECT_EQ(list[0]["path"], "/backdoor/authenticate");
    EXPECT_EQ(ValueOf(list[0]["headers"], "api_key"), "***");
    EXPECT_EQ(ValueOf(list[0]["headers"], "X-Game"), "tamblo");
    // Masking works on single form fields: the password's value is replaced while its name and the
    // other field stay readable.
    EXPECT_EQ(list[0]["body"], "password=***&user=ann");

    EXPECT_EQ(list[1]["path"], "/geoip/v2.1/country/me");
    // The query is listed apart from the path, which holds no question mark part.
    EXPECT_EQ(ValueOf(list[1]["query"], "lang"), "en");
    EXPECT_EQ(ValueOf(list[1]["headers"], "Authorization"), "***");

    EXPECT_EQ(ValueOf(list[2]["headers"], "X-Vardune-API-Key"), "***");
    EXPECT_EQ(list[2]["body"], R"({"a":1})");
    // The whole reply is searched, which would also catch a copy of a secret in a field the checks
    // above do not look at.
    EXPECT_EQ(res->body.find("sdk-secret"), std::string::npos);
    EXPECT_EQ(res->body.find("hunter2"), std::string::npos);
    server.Stop();
}

TEST(DevReceived, SecretNames) {
    // Header names and form field names go through the same check. The false rows matter as much
    // as the true ones, since masking too much would make the list useless for comparing what was
    // sent.
    struct Case {
        const char* name;
        bool secret;
    } cases[] = {{"api_key", true},     {"X-Vardune-API-Key", true}, {"Authorization", true}, {"password", true},
                 {"access_token", true}, {"Content-Type", false},     {"user", false},         {"promotion_code", false}};
    for (const auto& c : cases) EXPECT_EQ(devserver::IsSecretName(c.name), c.secret) << c.name;
}

TEST(DevReceived, BodyThatIsNotUtf8StillLists) {
    // The length is passed explicitly: two letters and two bytes that can never occur in UTF-8.
    // The JSON library refuses to write such text by default, so the listing has to deal with it
    // first. Only the readable start is checked, which leaves open how the bad bytes appear.
    devserver::DevRequest r{.method = "POST", .path = "/x", .body = std::string("ok\xff\xfe", 4)};
    json list = json::parse(devserver::ReceivedJson({r}));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0]["body"].get<std::string>().starts_with("ok"));
}

} // namespace
