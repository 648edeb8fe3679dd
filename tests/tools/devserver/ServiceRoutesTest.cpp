// The dev server's analytics upload and geo-IP country, asked over HTTP: they
// check the key and the account the way the real services do.
#include "devserver/DevServer.h"
#include "devserver/ServiceRoutes.h"

#include "platform/web/Web.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

using namespace eng;
using nlohmann::json;

namespace {

// Gives each test its own server. Web is shut down before the server stops, so no client request
// is left running against a server that has gone.
struct ServiceRoutes : ::testing::Test {
    devserver::DevServer server;
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override {
        Web::Shutdown();
        server.Stop();
    }
    // Drives the request from the test's own thread, since it completes through Web::Poll. After 5
    // seconds it records a failure but still returns the result, so the caller's comparisons run
    // as well.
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

// A form the server accepts. The rows below each spoil one part of it. The key must be the sku, an
// underscore and the userGuid inside jsonData: "tamblo" and "guid-1" give "tamblo_guid-1".
const WebPairs kUpload = {{"key", "tamblo_guid-1"},
                          {"sku", "tamblo"},
                          {"jsonData", R"({"highestLevel":3,"userGuid":"guid-1"})"},
                          {"bucketNumber", "17"}};

} // namespace

TEST_F(ServiceRoutes, TheUploadNeedsItsKeyAndAWholeForm) {
    const std::string key = "devAnalyticsKey0devAnalyticsKey0";
    // Both helpers take the form by value, so they edit a copy and the shared kUpload stays whole
    // for the next row.
    auto without = [](WebPairs form, const char* name) {
        std::erase_if(form, [name](const WebPair& p) { return p.first == name; });
        return form;
    };
    // Replaces the value of a field already there; a name that is not in the form changes nothing.
    auto with = [](WebPairs form, const char* name, const char* value) {
        for (auto& p : form)
            if (p.first == name) p.second = value;
        return form;
    };
    // Every failing row has a single fault, so its status and text point to one check: 401 for no
    // key header, 403 for a wrong key, 400 for a fault in the form.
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
        // Both versions of the upload path must answer alike, down to the body text.
        for (const char* path : {"/v2/api/buffer/put", "/1/api/buffer/put"}) {
            WebResult got = Await(Web::PostForm(server.BaseUrl() + path, r.form, r.headers));
            EXPECT_EQ(got.status, r.status) << r.name << " " << path;
            EXPECT_EQ(got.body, r.body) << r.name << " " << path;
        }
    }
}

TEST_F(ServiceRoutes, TheCountryNeedsTheAccount) {
    // All refusals share status 401, so the code in the body tells them apart. "No colon" is valid
    // Base64 whose text cannot be split into user and licence, and it gets the same code as a
    // header that cannot be decoded.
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
        // With exceptions turned off, a body that is not JSON gives a discarded value. The
        // assertion then stops the test before anything is indexed.
        json body = json::parse(got.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << r.name << ": " << got.body;
        // Refusals carry no country, so their check ends here. The empty code in the account's row
        // is never compared.
        if (r.status != 200) {
            EXPECT_EQ(body["code"], r.code) << r.name;
            continue;
        }
        EXPECT_EQ(body["country"]["iso_code"], "DE");
        EXPECT_EQ(body["country"]["geoname_id"], 2921044);
        for (const char* lang : {"ja", "es", "zh-CN", "en", "de", "fr", "pt-BR", "ru"})
            EXPECT_TRUE(body["country"]["names"].contains(lang)) << lang;
    }
}

TEST(DevBase64, ReadsBackWhatTheGameWrites) {
    // Lengths 0 to 3 go through every padding case: "a" needs two signs, "ab" one and "abc" none.
    // The last text has a byte above 127, which would show a mistake with signed characters.
    for (const char* text : {"", "a", "ab", "abc", "000000:devLicense00", "\xff\x01"}) {
        std::string back;
        ASSERT_TRUE(devserver::DecodeBase64(Web::Base64(text), back)) << text;
        EXPECT_EQ(back, text);
    }
    std::string out;
    // In order: a length that is not a multiple of four, padding before a letter, three and four
    // padding signs, a character outside the alphabet, and two padded texts joined, where padding
    // stands in the middle.
    for (const char* bad : {"abc", "ab=c", "a===", "====", "ab$d", "YQ==YQ=="})
        EXPECT_FALSE(devserver::DecodeBase64(bad, out)) << bad;
}
