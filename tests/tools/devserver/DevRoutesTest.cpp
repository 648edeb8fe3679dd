// The dev server's default answers, asked over HTTP.
#include "Technologies/ModelFields.h"
#include "Technologies/TzCrossSell/TzCrossSellConfig.h"
#include "devserver/DevRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/ServiceRoutes.h"

#include "platform/render/PixelImage.h"
#include "platform/web/Web.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <span>
#include <thread>

using namespace eng;
using devserver::DevServer;
using nlohmann::json;

namespace {

// Each test gets a server and a store of its own, so nothing one test puts there reaches another.
// The web is shut down before the server stops.
struct RoutesFixture : ::testing::Test {
    DevServer server;
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override {
        Web::Shutdown();
        server.Stop();
    }
    // The default header lets a test leave the key out of sight when it is not the subject;
    // passing an empty list sends the request without one.
    WebResult Post(const std::string& path, const WebPairs& fields, WebPairs headers = {{"api_key", "K"}}) {
        return Await(Web::PostForm(server.BaseUrl() + path, fields, headers));
    }
    // Polls until the reply is in, because Web::Poll is what completes a request. A request that
    // is not done after 5 s is recorded as a failure and its result is returned all the same.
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

    // Unlike "local" further down, "staging" is an environment the server knows.
    WebResult cross = Post("/config", {{"key", "cross_sell"}, {"environment", "staging"}});
    EXPECT_NE(cross.body.find("<TzCrossSellConfig"), std::string::npos);

    // Refusals come as a text beginning with "Error:" under a successful status, so a client has
    // to look at the body to notice them. Any sku after "cc_" gets a configuration, but an empty
    // one does not, and a missing environment is treated like an unknown one.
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
        // Only the beginning is compared, as the rest of a configuration is not the subject; the
        // message is cut to 80 characters to keep a failure readable.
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
    };
    // Each route is asked twice, without and then with its header. The value sent is just "K":
    // these routes want the header to be there and do not compare its value.
    for (const Row& r : rows) {
        WebResult without = Post(r.path, {{"sku", "tamblo"}}, {});
        EXPECT_EQ(without.status, 401) << r.path;
        // The refusal names the missing header, which tells a developer what the client forgot.
        EXPECT_NE(without.body.find(r.header), std::string::npos) << r.path;
        // The feedback route insists on the exact form it expects, so it gets its own; the other
        // routes share one form that holds the fields they need. The put row stands before the get
        // row in the table, so the get finds a value stored under "k".
        const bool feedback = std::string(r.path) == "/rate-us/feedback";
        WebResult with = Post(r.path,
                              feedback ? WebPairs{{"sku", "tamblo"}, {"comment", "ok"}}
                                       : WebPairs{{"key", "k"}, {"value", "v"}, {"json_str", "[]"}},
                              {{r.header, "K"}});
        EXPECT_TRUE(with.IsOk()) << r.path << ": " << with.error;
    }
}

TEST_F(RoutesFixture, CloudDataRoundTrips) {
    EXPECT_EQ(Post("/clound-data/put-user-data", {{"key", "save"}, {"value", "{\"coins\":3}"}}).body, "success");
    EXPECT_EQ(Post("/clound-data/get-user-data", {{"key", "save"}, {"value", ""}}).body, "{\"coins\":3}");
    // An unknown key is told apart from an empty value by its status and its text.
    WebResult nothing = Post("/clound-data/get-user-data", {{"key", "nothing"}, {"value", ""}});
    EXPECT_EQ(nothing.status, 404);
    EXPECT_EQ(nothing.body, "Data could not be found.");

    json many = json::array({{{"key", "a"}, {"value", "1"}}, {{"key", "b"}, {"value", "2"}}});
    EXPECT_EQ(Post("/clound-data/put-multiple-user-data", {{"json_str", many.dump()}}).body, "success");
    // The answer follows the order of the request and leaves out the name that is not stored.
    // "save" was stored through the single route, so both pairs of routes work on one store.
    WebResult got = Post("/clound-data/get-multiple-user-data", {{"json_str", R"(["b","missing","save"])"}});
    json set = json::parse(got.body)["result_set"];
    // The stored value comes back as a string even when it holds JSON itself, hence the escaped
    // quotes.
    EXPECT_EQ(set, json::parse(R"([{"key":"b","value":"2"},{"key":"save","value":"{\"coins\":3}"}])"));

    // The text cannot be parsed as JSON, and the answer is an error status rather than a partly
    // stored set.
    WebResult broken = Post("/clound-data/put-multiple-user-data", {{"json_str", "{not json"}});
    EXPECT_EQ(broken.status, 400);
    // Reset also clears the stored user data, not just the recorded requests, so a test that
    // prepares the store has to do so after it.
    server.Reset();
    EXPECT_EQ(Post("/clound-data/get-user-data", {{"key", "save"}}).status, 404);
}

TEST_F(RoutesFixture, PlaceholderAnswers) {
    EXPECT_EQ(Post("/backdoor/authenticate", {{"password", "tamblo"}}).body, "success");
    // A wrong and an empty password get the same text, under the same words the game's panel takes
    // as its plain refusal.
    EXPECT_EQ(Post("/backdoor/authenticate", {{"password", "guess"}}).body, "password failed");
    EXPECT_EQ(Post("/backdoor/authenticate", {{"password", ""}}).body, "password failed");
    EXPECT_EQ(Post("/rate-us/feedback", {{"sku", "tamblo"}, {"comment", "nice%20game"}}).body, "success");

    json good = json::parse(Post("/promotion/redeem", {{"sku", "tamblo"}, {"promotion_code", "TAMBLO100"}}).body);
    EXPECT_EQ(good["isSuceess"], true);
    EXPECT_EQ(good["reward_quantity"], 100);
    json bad = json::parse(Post("/promotion/redeem", {{"sku", "tamblo"}, {"promotion_code", "NOPE"}}).body);
    EXPECT_EQ(bad["isSuceess"], false);

}

// The key joins method and path, so one path may serve two methods but not the same method twice;
// insert reports a repeat through the second part of its result.
TEST(DevRoutesTable, EveryRouteIsUnique) {
    std::set<std::string> seen;
    for (const auto& r : devserver::DefaultRoutes()) EXPECT_TRUE(seen.insert(r.method + " " + r.path).second) << r.path;
    // The fixed number makes adding or removing a route a deliberate change: it has to be updated
    // together with the table.
    EXPECT_EQ(seen.size(), 15u);
}

// The app encodes the comment itself and the form is then encoded as a whole, so the comment
// arrives encoded twice. The server undoes the form's encoding first and the comment's own after
// it, and only then can it tell whether the text is UTF-8.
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
    // The lock is held to the end of the test body and released before TearDown stops the server.
    std::lock_guard lock(server.Store().mutex);
    // One entry, fully decoded: the four refused forms left nothing behind.
    EXPECT_EQ(server.Store().feedback, (std::vector<std::string>{"caf\xC3\xA9 \xE2\x98\x83"}));
}

// The analytics upload and the geo-IP country check the key and the account
// the way the real services do.
namespace {
// A form the server accepts, which the rows below change in one place at a time. Its key field has
// to be the sku, an underscore and the userGuid inside jsonData, here tamblo, _ and guid-1.
const WebPairs kUpload = {{"key", "tamblo_guid-1"},
                          {"sku", "tamblo"},
                          {"jsonData", R"({"highestLevel":3,"userGuid":"guid-1"})"},
                          {"bucketNumber", "17"}};

} // namespace

TEST_F(RoutesFixture, TheUploadNeedsItsKeyAndAWholeForm) {
    const std::string key = "devAnalyticsKey0devAnalyticsKey0";
    // The form is taken by value, so kUpload itself stays whole for the other rows.
    auto without = [](WebPairs form, const char* name) {
        std::erase_if(form, [name](const WebPair& p) { return p.first == name; });
        return form;
    };
    // Replaces the value of a field that is there; a name not in the form would leave it
    // unchanged.
    auto with = [](WebPairs form, const char* name, const char* value) {
        for (auto& p : form)
            if (p.first == name) p.second = value;
        return form;
    };
    // The statuses separate the causes: 401 for no key, 403 for a wrong one and 400 for a form
    // that is incomplete or contradicts itself. Text cut short and a valid array get the same
    // message, because jsonData has to be an object in either case.
    struct Row {
        const char* name;
        WebPairs form;
        WebPairs headers;
        int status;
        const char* body;
    } rows[] = {
        {"all there", kUpload, {{"X-Vardune-API-Key", key}}, 200, "success"},
        {"no key header", kUpload, {}, 401, "Error: missing X-Vardune-API-Key header"},
        {"a wrong key", kUpload, {{"X-Vardune-API-Key", "guess"}}, 403, "Error: invalid API key"},
        {"no jsonData", without(kUpload, "jsonData"), {{"X-Vardune-API-Key", key}}, 400,
         "Error: missing form field jsonData"},
        {"no bucketNumber", without(kUpload, "bucketNumber"), {{"X-Vardune-API-Key", key}}, 400,
         "Error: missing form field bucketNumber"},
        {"jsonData cut short", with(kUpload, "jsonData", R"({"highestLevel":3,"user)"), {{"X-Vardune-API-Key", key}},
         400, "Error: jsonData is not a JSON object"},
        {"jsonData an array", with(kUpload, "jsonData", "[1]"), {{"X-Vardune-API-Key", key}}, 400,
         "Error: jsonData is not a JSON object"},
        {"someone else's key field", with(kUpload, "key", "tamblo_guid-2"), {{"X-Vardune-API-Key", key}}, 400,
         "Error: key does not match sku and userGuid"},
    };
    for (const Row& r : rows) {
        // Both versions of the path have to give the same answers, down to the text.
        for (const char* path : {"/v2/api/buffer/put", "/1/api/buffer/put"}) {
            WebResult got = Await(Web::PostForm(server.BaseUrl() + path, r.form, r.headers));
            EXPECT_EQ(got.status, r.status) << r.name << " " << path;
            EXPECT_EQ(got.body, r.body) << r.name << " " << path;
        }
    }
}

TEST_F(RoutesFixture, TheCountryNeedsTheAccount) {
    // The rows go one step further each time: no header, another scheme, text that is not base64,
    // no colon between user and licence, an unknown user, a wrong licence and finally the right
    // pair. The code in the answer shows which of these steps refused.
    struct Row {
        const char* name;
        WebPairs headers;
        int status;
        const char* code;
    } rows[] = {
        {"no authorisation", {}, 401, "AUTHORIZATION_INVALID"},
        {"not basic", {{"Authorization", "Bearer abc"}}, 401, "AUTHORIZATION_INVALID"},
        {"not base64", {{"Authorization", "Basic ***"}}, 401, "AUTHORIZATION_INVALID"},
        {"no colon", {{"Authorization", "Basic " + Web::Base64("000000")}}, 401, "AUTHORIZATION_INVALID"},
        {"another user", {Web::BasicAuth("123456", "devLicense00")}, 401, "USER_ID_UNKNOWN"},
        {"a wrong licence", {Web::BasicAuth("000000", "devLicense01")}, 401, "LICENSE_KEY_INVALID"},
        {"the account", {Web::BasicAuth("000000", "devLicense00")}, 200, ""},
    };
    for (const Row& r : rows) {
        WebResult got = Await(Web::Get(server.BaseUrl() + "/geoip/v2.1/country/me", r.headers));
        EXPECT_EQ(got.status, r.status) << r.name;
        // With exceptions switched off, a body that is not JSON gives a discarded value; the
        // assertion below then fails with the row's name and the body instead of ending the test
        // with an exception.
        json body = json::parse(got.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << r.name << ": " << got.body;
        if (r.status != 200) {
            EXPECT_EQ(body["code"], r.code) << r.name;
            // A refusal has no country to look at, so only the accepted row goes on.
            continue;
        }
        EXPECT_EQ(body["country"]["iso_code"], "DE");
        EXPECT_EQ(body["country"]["geoname_id"], 2921044);
        for (const char* lang : {"ja", "es", "zh-CN", "en", "de", "fr", "pt-BR", "ru"})
            EXPECT_TRUE(body["country"]["names"].contains(lang)) << lang;
    }
}

TEST(DevBase64, ReadsBackWhatTheGameWrites) {
    // The lengths 0 to 3 go through every kind of padding: "a" ends in two signs, "ab" in one,
    // "abc" in none. The last text has a byte above 0x7F, which a decoder working with signed
    // characters could get wrong.
    for (const char* text : {"", "a", "ab", "abc", "000000:devLicense00", "\xff\x01"}) {
        std::string back;
        ASSERT_TRUE(devserver::DecodeBase64(Web::Base64(text), back)) << text;
        EXPECT_EQ(back, text);
    }
    std::string out;
    // In order: a length that is no multiple of four, padding before a letter, three padding
    // signs, padding alone, a character outside the alphabet, and more data after the padding.
    for (const char* bad : {"abc", "ab=c", "a===", "====", "ab$d", "YQ==YQ=="})
        EXPECT_FALSE(devserver::DecodeBase64(bad, out)) << bad;
}

// The cross-promotion: a configuration the game reads whose pictures point
// back at the server, the pictures it draws, the not-found mode and the hit
// counts in /dev/received.
TEST_F(RoutesFixture, CrossSellServesItsOwnPicturesAndCountsTheirHits) {
    WebResult reply = Post("/config", {{"key", "cross_sell"}, {"environment", "live"}});
    ASSERT_TRUE(reply.IsOk()) << reply.error;
    // The reply goes through the reader the game uses, so this checks the format and not only the
    // text.
    TzCrossSellConfig config = ModelFromXmlText<TzCrossSellConfig>(reply.body);
    ASSERT_EQ(config.appConfigs.size(), 2u);
    EXPECT_EQ(config.crossPriorities, (std::vector<std::string>{"*: drevik, orbelle"}));

    for (const CsAppConfig& app : config.appConfigs) {
        ASSERT_TRUE(app.fullAdPortraitUrl.starts_with(server.BaseUrl() + "/crosssell/")) << app.fullAdPortraitUrl;
        WebResult png = Await(Web::Get(app.fullAdPortraitUrl));
        ASSERT_TRUE(png.IsOk()) << png.error;
        PixelImage picture = PixelImage::DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(png.body.data()),
                                                             png.body.size()));
        EXPECT_EQ(picture.Width(), 640);
        EXPECT_EQ(picture.Height(), 1136);
        // Fetching each picture twice shows that it is drawn the same way every time and gives
        // each one two hits.
        EXPECT_EQ(Await(Web::Get(app.fullAdPortraitUrl)).body, png.body) << "the same bytes every time";
    }
    {
        // The name is added under the lock, and the lock is gone before the next request, which
        // the server answers from another thread.
        std::lock_guard lock(server.Store().mutex);
        server.Store().crossSellMissing.insert("orbelle_portrait.png");
    }
    EXPECT_EQ(Await(Web::Get(server.BaseUrl() + "/crosssell/orbelle_portrait.png")).status, 404);

    nlohmann::json received = nlohmann::json::parse(Await(Web::Get(server.BaseUrl() + "/dev/received")).body);
    int hits = 0;
    for (const auto& r : received) hits += r["path"] == "/crosssell/orbelle_portrait.png";
    // Two successful downloads and the one refused with 404, which is recorded as well.
    EXPECT_EQ(hits, 3);
}
