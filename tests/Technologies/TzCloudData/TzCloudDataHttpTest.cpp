// Cloud data against the dev server over real HTTP on the loopback: the
// limits, the round trips under the product key, not found, server errors
// and the switched-off answers.
#include "Technologies/TzCloudData/Request.h"
#include "Technologies/TzCloudData/TzCloudData.h"
#include "support/TechOnDevServer.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using NTzCloudData::CloudData;
using NTzCloudData::CloudEntries;
using NTzCloudData::TzCloudData;

// Runs cloud-data calls through a started host and checks two sides of each: the arguments the
// callback gets and the requests the dev server recorded. Put, Get, PutMany and GetMany turn a
// callback call into a waiting one by running frames until the callback has filled an optional,
// which they then return. SetUp switches the feature on before the host starts and lets the
// start-up traffic finish, so that a test counts its own requests. Tests that need a failure
// script the server's reply first and make the call afterwards.
class TzCloudDataHttpTest : public testsupport::TechOnDevServer {
protected:
    void SetUp() override {
        TechOnDevServer::SetUp();
        eng::Settings::Current().Set("tech.enable.TzCloudData", true);
        StartHost();
        cloud = TechMgr::CloudData();
        ASSERT_TRUE(cloud->IsInit());
        Settle(); // the start-up's own requests
    }
    // Adds 1 for each recorded path under the prefix. The prefix has to match the component's
    // paths exactly: with another spelling the checks for zero requests would pass whatever was
    // sent.
    size_t CloudRequests() const {
        size_t n = 0;
        for (const auto& r : server.Requests()) n += r.path.starts_with("/clound-data/");
        return n;
    }
    // Each call runs until its callback came, and gives its arguments.
    std::optional<std::string> Put(const std::string& key, const std::string& value) {
        // An empty optional means that no callback came, which differs from a callback that gave
        // "" for success.
        std::optional<std::string> got;
        cloud->PutUserData(key, value, [&](const std::string& e) { got = e; });
        FramesUntil([&] { return got.has_value(); });
        return got;
    }
    std::optional<std::pair<std::string, std::string>> Get(const std::string& key) {
        std::optional<std::pair<std::string, std::string>> got;
        // Both strings are copied into the pair, so the result does not depend on the callback's
        // references once it has returned.
        cloud->GetUserData(key, [&](const std::string& e, const std::string& d) { got.emplace(e, d); });
        FramesUntil([&] { return got.has_value(); });
        return got;
    }
    std::optional<std::string> PutMany(const CloudEntries& data) {
        std::optional<std::string> got;
        cloud->PutMultipleUserData(data, [&](const std::string& e) { got = e; });
        FramesUntil([&] { return got.has_value(); });
        return got;
    }
    // Keeps a null dictionary (data without a value) apart from an empty one, because refusals and
    // failures give the first and a successful get without hits gives the second.
    struct Many {
        std::string error;
        std::optional<CloudData> data;
    };
    std::optional<Many> GetMany(const std::vector<std::string>& keys) {
        std::optional<Many> got;
        cloud->GetMultipleUserData(keys, [&](const std::string& e, const CloudData* d) {
            got = Many{e, d ? std::optional<CloudData>(*d) : std::nullopt};
        });
        FramesUntil([&] { return got.has_value(); });
        return got;
    }
    // The keys k0 to k(n-1) are all different, so the list holds n distinct keys and not just n
    // items.
    static CloudEntries Entries(size_t n, const std::string& value = "v") {
        CloudEntries e;
        for (size_t i = 0; i < n; ++i) e.emplace_back("k" + std::to_string(i), value);
        return e;
    }
    static std::vector<std::string> Keys(size_t n) {
        std::vector<std::string> k;
        for (size_t i = 0; i < n; ++i) k.push_back("k" + std::to_string(i));
        return k;
    }

    TzCloudData* cloud = nullptr;
};

TEST_F(TzCloudDataHttpTest, LimitsRefuseWithoutSendingAndPassAtTheBoundary) {
    // Exactly the largest value that is accepted; one more "a" is refused. The wide text has only
    // 1,000,000 code points but 1,000,003 bytes, and its last character takes two UTF-16 units.
    const std::string big(1000000, 'a');
    // 999,999 plain characters and one beyond the basic plane: 1,000,001 units.
    const std::string overByOneWide = std::string(999999, 'a') + "\xF0\x9F\x8D\xB8";
    // The call is held in a function so that it runs after the server's reset in the loop. The
    // expected count is of requests, not entries: 100 entries still go out as 1.
    struct Row {
        const char* what;
        std::function<std::optional<std::string>()> run;
        const char* error;
        size_t sent;
    } rows[] = {
        {"put 1,000,000 characters", [&] { return Put("big", big); }, "", 1},
        {"put 1,000,001 characters", [&] { return Put("big", big + "a"); }, "DataTooLarge", 0},
        {"put 1,000,001 units of wide text", [&] { return Put("big", overByOneWide); }, "DataTooLarge", 0},
        {"put 100 entries", [&] { return PutMany(Entries(100)); }, "", 1},
        {"put 101 entries", [&] { return PutMany(Entries(101)); }, "TooMuchData", 0},
        {"put 101 entries, one too large",
         [&] {
             // Breaks both limits at once, with 101 entries and an oversized value at index 50.
             // The expected DataTooLarge shows that the value size takes precedence over the entry
             // count.
             CloudEntries e = Entries(101);
             e[50].second = big + "a";
             return PutMany(e);
         },
         "DataTooLarge", 0},
        {"get 100 keys", [&] { return std::optional<std::string>(GetMany(Keys(100))->error); }, "", 1},
        {"get 101 keys", [&] { return std::optional<std::string>(GetMany(Keys(101))->error); },
         "TooMuchData", 0},
    };
    for (const Row& r : rows) {
        server.Reset();
        std::optional<std::string> error = r.run();
        ASSERT_TRUE(error.has_value()) << r.what << ": no callback";
        EXPECT_EQ(*error, r.error) << r.what;
        // The callback alone does not prove that nothing was sent. The extra settling gives a late
        // request time to reach the server before the count.
        Settle();
        EXPECT_EQ(CloudRequests(), r.sent) << r.what;
    }
    std::optional<Many> tooMany = GetMany(Keys(101));
    EXPECT_FALSE(tooMany->data.has_value()) << "a refused get-many gives no dictionary";
}

TEST_F(TzCloudDataHttpTest, ValuesRoundTripUnderTheProductKey) {
    EXPECT_EQ(Put("score", "{\"coins\": 3}"), "");
    auto one = Get("score");
    EXPECT_EQ(one->first, "");
    EXPECT_EQ(one->second, "{\"coins\": 3}");
    auto sent = server.Requests(TzCloudData::PutUserDataApi);
    ASSERT_EQ(sent.size(), 1u);
    // The caller's key "score" travels as "tamblo:score", while the caller itself never sees the
    // prefix.
    EXPECT_EQ(sent[0].Field("key"), "tamblo:score");
    EXPECT_EQ(sent[0].Header("api_key"), TzKey::TzServerApiKey());
    EXPECT_EQ(server.Requests(TzCloudData::GetUserDataApi)[0].Field("value"), "");

    // A caller's key that itself holds the product prefix keeps it.
    EXPECT_EQ(PutMany({{"b", "2"}, {"tamblo:a", "x\"y"}}), "");
    // Several entries travel as one JSON text in a single form field. Comparing parsed JSON
    // ignores spacing and member order, but the order of the entries still counts.
    nlohmann::json wire = nlohmann::json::parse(server.Requests(TzCloudData::PutMultipleUserDataApi)[0].Field("json_str"));
    EXPECT_EQ(wire, nlohmann::json::parse(R"([{"key":"tamblo:b","value":"2"},{"key":"tamblo:tamblo:a","value":"x\"y"}])"));
    // Only one prefix is taken off a returned key, so "tamblo:tamblo:a" comes back as "tamblo:a".
    // The missing key is left out without an error, and "score", stored by the single put, is
    // found by the multiple get too.
    std::optional<Many> many = GetMany({"tamblo:a", "missing", "b", "score"});
    EXPECT_EQ(many->error, "");
    EXPECT_EQ(*many->data, (CloudData{{"tamblo:a", "x\"y"}, {"b", "2"}, {"score", "{\"coins\": 3}"}}));
    EXPECT_EQ(server.Requests(TzCloudData::GetMultipleUserDataApi)[0].Field("json_str"),
              R"(["tamblo:tamblo:a","tamblo:missing","tamblo:b","tamblo:score"])");

    // An empty key list is not answered locally: it still sends a request, with "[]", and gives a
    // dictionary that is present but empty.
    std::optional<Many> none = GetMany({});
    EXPECT_EQ(none->error, "");
    EXPECT_TRUE(none->data->empty());
    EXPECT_EQ(server.Requests(TzCloudData::GetMultipleUserDataApi).back().Field("json_str"), "[]");
}

TEST_F(TzCloudDataHttpTest, NotFoundAndServerErrorsGiveTheirCodes) {
    auto missing = Get("9547");
    EXPECT_EQ(missing->first, "DataNotFound");
    EXPECT_EQ(missing->second, "");

    // Two rows share status 500 and differ in the body. Without one the code is HttpFail, with the
    // not-found text it is DataNotFound, so the body is looked at as well as the status.
    struct Row {
        const char* what;
        const char* path;
        devserver::DevReply reply;
        const char* error;
    } rows[] = {
        {"get, 500 without a body", TzCloudData::GetUserDataApi, {.status = 500}, "HttpFail"},
        {"get, 500 saying not found", TzCloudData::GetUserDataApi,
         {.status = 500, .body = "Error: Data could not be found."}, "DataNotFound"},
        {"put, 503", TzCloudData::PutUserDataApi, {.status = 503, .body = "busy"}, "HttpFail"},
        {"put many, dropped", TzCloudData::PutMultipleUserDataApi, {.drop = true}, "HttpFail"},
        {"get many, 500", TzCloudData::GetMultipleUserDataApi, {.status = 500}, "HttpFail"},
        {"get many, not JSON", TzCloudData::GetMultipleUserDataApi, {.body = "<html>"}, "HttpFail"},
    };
    for (const Row& r : rows) {
        server.Script(r.path, r.reply);
        // Held as a std::string so that the comparisons below are of text and not of pointers.
        std::string path = r.path, error;
        if (path == TzCloudData::GetUserDataApi) error = Get("k")->first;
        else if (path == TzCloudData::PutUserDataApi) error = *Put("k", "v");
        else if (path == TzCloudData::PutMultipleUserDataApi) error = *PutMany({{"k", "v"}});
        else {
            std::optional<Many> m = GetMany({"k"});
            error = m->error;
            // A failed get-many gives no dictionary at all, unlike the unusable but well-formed
            // replies further down.
            EXPECT_FALSE(m->data.has_value()) << r.what;
        }
        EXPECT_EQ(error, r.error) << r.what;
    }

    // A reply without a usable set is an empty success; items without a key are left out.
    struct Body {
        const char* body;
        // Expected keys are without the product prefix. An item with a key but no value gives "",
        // and the number 7 becomes the text "7".
        CloudData data;
    } bodies[] = {
        {R"({"other": 1})", {}},
        {R"({"result_set": "no"})", {}},
        {R"({"result_set": [{"key": ""}, {"value": "x"}, {"key": "tamblo:a"}, {"key": "tamblo:b", "value": 7}]})",
         {{"a", ""}, {"b", "7"}}},
    };
    for (const Body& b : bodies) {
        server.Script(TzCloudData::GetMultipleUserDataApi, {.body = b.body});
        // Only "a" is asked for, yet the last body is expected to give "b" too: the result follows
        // the reply's items and not the list of asked keys.
        std::optional<Many> m = GetMany({"a"});
        EXPECT_EQ(m->error, "") << b.body;
        EXPECT_EQ(*m->data, b.data) << b.body;
    }
}

TEST_F(TzCloudDataHttpTest, RequestsLiveOnNumberedObjectsUntilTheirReplies) {
    // The counter may already have moved, so the object names are worked out from its present
    // value.
    int before = NTzCloudData::Request::idx;
    int done = 0;
    cloud->PutUserData("a", "1", [&](const std::string&) { ++done; });
    cloud->GetUserData("a", [&](const std::string&, const std::string&) { ++done; });
    auto name = [](int n) {
        char buf[32];
        // Pads the number to five digits, so 7 gives "Request00007".
        std::snprintf(buf, sizeof buf, "Request%05d", n);
        return std::string(buf);
    };
    // Looked up before any frame has run, so the objects have to exist as soon as the calls
    // return.
    EXPECT_NE(cloud->gameObject()->Find(name(before + 1)), nullptr);
    EXPECT_NE(cloud->gameObject()->Find(name(before + 2)), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return done == 2; }));
    // One more frame after the last callback lets the finished request objects go before they are
    // looked up.
    Frame();
    EXPECT_EQ(cloud->gameObject()->Find(name(before + 1)), nullptr);
    EXPECT_EQ(cloud->gameObject()->Find(name(before + 2)), nullptr);
}

// Switched off (the default): every operation answers "TechNotEnable" at once, get-many too.
TEST_F(TzCloudDataHttpTest, SwitchedOffEveryOperationAnswersAtOnceAndSendsNothing) {
    // Turned off after the host has started with the feature on, so each operation has to look at
    // the switch when it is called.
    TzKey::EnableTzCloudData = false;
    std::vector<std::string> answers;
    bool gotNull = false;
    cloud->PutUserData("k", "v", [&](const std::string& e) { answers.push_back(e); });
    // The separator makes an empty value visible: the expected answer is "TechNotEnable|".
    cloud->GetUserData("k", [&](const std::string& e, const std::string& d) { answers.push_back(e + "|" + d); });
    cloud->PutMultipleUserData({{"k", "v"}}, [&](const std::string& e) { answers.push_back(e); });
    cloud->GetMultipleUserData({"k"}, [&](const std::string& e, const CloudData* d) {
        answers.push_back(e);
        gotNull = d == nullptr;
    });
    // No frame has run since the calls, so the answers must have come from inside them, in call
    // order.
    EXPECT_EQ(answers, (std::vector<std::string>{"TechNotEnable", "TechNotEnable|", "TechNotEnable", "TechNotEnable"}));
    EXPECT_TRUE(gotNull);
    cloud->PutUserData("k", "v", nullptr); // an empty callback is allowed
    // Gives a request sent by mistake time to arrive before the count is taken.
    Seconds(0.2f);
    EXPECT_EQ(CloudRequests(), 0u);
}

} // namespace
