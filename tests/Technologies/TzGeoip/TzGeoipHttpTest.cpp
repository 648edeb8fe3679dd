// The geo-IP country over real HTTP against the dev server on the loopback:
// the first success is stored and served for good, a failure is asked again.
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzGeoip/TzGeoip.h"
#include "platform/Log.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>

using devserver::DevReply;

namespace {

const char* kPath = "/geoip/v2.1/country/me";

struct Answer {
    bool success = false;
    std::string iso, id;
    std::optional<GeoipData::Names> names;
};

class GeoipHttp : public testsupport::ServiceFixture {
protected:
    /// Asks for the country; the answer once it has come (none before).
    std::optional<Answer>& Ask() {
        answer.reset();
        TechMgr::Geoip()->DetectCountry(
            [this](bool ok, const std::string& iso, const std::string& id, const GeoipData::Names* names) {
                answer = Answer{ok, iso, id, names ? std::optional(*names) : std::nullopt};
            });
        return answer;
    }
    std::optional<Answer>& AskAndWait() {
        Ask();
        EXPECT_TRUE(Settle([this] { return answer.has_value(); })) << "no answer";
        return answer;
    }
    std::optional<Answer> answer;
};

} // namespace

TEST_F(GeoipHttp, TheFirstSuccessIsStoredAndServedWithTheServerDown) {
    StartHost();
    auto& first = AskAndWait();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->success);
    EXPECT_EQ(first->iso, "DE");
    EXPECT_EQ(first->id, "2921044");
    ASSERT_TRUE(first->names);
    EXPECT_EQ(first->names->en, "Germany");
    EXPECT_EQ(first->names->zh_CN, "德国");
    EXPECT_NE(OnDisk("GeoipDb").find(R"("isDetectSuccess":true)"), std::string::npos) << OnDisk("GeoipDb");
    ASSERT_EQ(server.Requests(kPath).size(), 1u);

    eng::Web::Shutdown(); // closes the kept-alive connection, so the server stops at once
    server.Stop();
    Restart();
    auto& again = Ask();
    ASSERT_TRUE(again) << "a stored success is answered within the call";
    EXPECT_TRUE(again->success);
    EXPECT_EQ(again->iso, "DE");
    EXPECT_EQ(again->names->de, "Deutschland");
}

TEST_F(GeoipHttp, AnEmptyCountryIsAFailureAskedAgainAtTheNextCall) {
    server.Script(kPath, DevReply{.body = R"({"country":{"iso_code":"","names":{"en":""}}})"});
    StartHost();
    auto& first = AskAndWait();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->success);
    EXPECT_EQ(first->iso, "");
    EXPECT_NE(OnDisk("GeoipDb").find(R"("isDetectSuccess":false)"), std::string::npos) << OnDisk("GeoipDb");

    auto& second = AskAndWait();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->success) << "the next call asks the service again";
    EXPECT_EQ(second->iso, "DE");
    EXPECT_EQ(server.Requests(kPath).size(), 2u);
}

TEST_F(GeoipHttp, FailedLookupsAnswerFalseWithTheStoredValues) {
    struct Row {
        const char* name;
        DevReply reply;
        const char* warning; ///< always printed; nullptr: none expected
    } rows[] = {
        {"an error status", DevReply{.status = 500, .body = "busy"}, nullptr},
        {"a reply that is not JSON", DevReply{.body = "<html>busy</html>"}, "Exception caught: "},
        {"a dropped connection", DevReply{.drop = true}, nullptr},
    };
    StartHost();
    for (const Row& r : rows) {
        server.Script(kPath, r.reply);
        eng::LogCapture log;
        auto& got = AskAndWait();
        ASSERT_TRUE(got) << r.name;
        EXPECT_FALSE(got->success) << r.name;
        EXPECT_EQ(got->iso, "") << r.name;
        ASSERT_TRUE(got->names) << r.name;
        if (r.warning) {
            EXPECT_TRUE(log.Contains(r.warning)) << r.name;
        }
    }
    EXPECT_FALSE(TechMgr::Geoip()->m_db->isDetectSuccess);
}

TEST_F(GeoipHttp, TheAccountGoesAsBasicAuthorisationAndIsNeverLogged) {
    eng::Settings::Current().Set("keys.geoipUserId", "123456");
    eng::Settings::Current().Set("keys.geoipLicenseKey", "abcdefghijkl");
    {
        std::lock_guard lock(server.Store().mutex);
        server.Store().geoipUserId = "123456";
        server.Store().geoipLicenseKey = "abcdefghijkl";
    }
    TzKey::EnableTechLogs = true;
    eng::LogCapture log;
    StartHost();
    auto& got = AskAndWait();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->success);
    auto seen = server.Requests(kPath);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].Header("Authorization"), "Basic MTIzNDU2OmFiY2RlZmdoaWprbA==");
    EXPECT_TRUE(seen[0].body.empty());
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("abcdefghijkl"), std::string::npos) << line;
        EXPECT_EQ(line.find("MTIzNDU2"), std::string::npos) << line;
    }
}

TEST_F(GeoipHttp, AWrongAccountIsAFailure) {
    eng::Settings::Current().Set("keys.geoipLicenseKey", "notTheLicence");
    StartHost();
    auto& got = AskAndWait();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->success);
    EXPECT_FALSE(TechMgr::Geoip()->m_db->isDetectSuccess);
}

TEST_F(GeoipHttp, SwitchedOffItAnswersAtOnceAndSendsNothing) {
    TzKey::EnableTzGeoip = false;
    StartHost();
    eng::LogCapture log;
    auto& got = Ask();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->success);
    EXPECT_EQ(got->iso, "");
    EXPECT_EQ(got->id, "");
    EXPECT_FALSE(got->names);
    EXPECT_TRUE(log.Contains("[TzGeoip] DetectCountry :: EnableAllTech or EnableTzGeoip false"));
    Settle([] { return true; });
    EXPECT_TRUE(server.Requests(kPath).empty());
}

TEST_F(GeoipHttp, TheAccountIsNotSentOverPlainHttpToAnotherHost) {
    eng::Settings::Current().Set("server.geoipUrl", "http://geo.example.com/geoip/v2.1/country/me");
    int sent = 0;
    eng::Web::SetTransport([&sent](const eng::WebCall&) {
        ++sent;
        return eng::WebResult{.status = 200, .body = "{}"};
    });
    StartHost();
    eng::LogCapture log;
    auto& got = Ask();
    ASSERT_TRUE(got) << "refused within the call";
    EXPECT_FALSE(got->success);
    EXPECT_TRUE(log.Contains("refused to send the credentials to geo.example.com/geoip/v2.1/country/me"));
    Settle([] { return true; });
    EXPECT_EQ(sent, 0);
}

TEST_F(GeoipHttp, OfflineItAnswersFalseWithoutAWarning) {
    eng::Settings::Current().Set("server.geoipUrl", "");
    StartHost();
    eng::LogCapture log;
    auto& got = AskAndWait();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->success);
    EXPECT_FALSE(log.Contains("refused"));
    EXPECT_TRUE(server.Requests(kPath).empty());
}

TEST_F(GeoipHttp, TheDebugSectionDetectsAndPrints) {
    StartHost();
    TzBackdoor* b = TechMgr::Backdoor();
    b->BuildPanel();
    eng::LogCapture log;
    ASSERT_TRUE(b->Press("[ TzGeoip ]", "Detect Country"));
    EXPECT_EQ(b->Status(), "Detect ...");
    ASSERT_TRUE(Settle([b] { return b->Status() == "Detect Done"; }));
    EXPECT_TRUE(log.Contains("[TzGeoip] :: DetectCountry isDetectSuccess True\n\n ==  iso_code DE\n ==  geoname_id "
                             "2921044\n ==  names.en Germany\n\n"));
    ASSERT_TRUE(b->Press("[ TzGeoip ]", "Print GeoipDb"));
    EXPECT_EQ(b->Status(), "Print GeoipDb");
    EXPECT_TRUE(log.Contains("[TzGeoip] :: Print GeoipDb \n\n ==  isDetectSuccess True\n ==  iso_code DE\n ==  "
                             "geoname_id 2921044\n ==  names.ja ドイツ連邦共和国\n ==  names.es Alemania"));
    EXPECT_TRUE(log.Contains("\n ==  names.pt_BR Alemanha\n ==  names.ru Германия\n\n"));
    ASSERT_TRUE(b->Press("[ TzGeoip ]", "Enable/Disable Logs"));
    EXPECT_EQ(b->Status(), "Geoip LogEnabled = True");
}

TEST_F(GeoipHttp, CallsWhileALookupIsUnderWayShareItsOneRequest) {
    StartHost();
    std::vector<std::string> answers;
    for (int i = 0; i < 2; ++i)
        TechMgr::Geoip()->DetectCountry([&answers](bool ok, const std::string& iso, const std::string&,
                                                   const GeoipData::Names*) { answers.push_back(ok ? iso : "-"); });
    ASSERT_TRUE(Settle([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<std::string>{"DE", "DE"}));
    EXPECT_EQ(server.Requests(kPath).size(), 1u);
}

// An answer stored by an earlier program, before it was checked, is not
// served: it is a failed lookup, and the service is asked again.
TEST_F(GeoipHttp, AStoredAnswerOutsideItsFormIsAskedAgain) {
    m_prefs->SetString("GeoipDb", R"({"isDetectSuccess":true,"country":{"iso_code":")" + std::string(100000, 'Z') +
                                      R"(","geoname_id":"1","names":{"en":"\u001b]0;x\u0007"}}})");
    eng::LogCapture log;
    StartHost();
    auto& got = AskAndWait();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->success);
    EXPECT_EQ(got->iso, "DE");
    EXPECT_TRUE(log.Contains("[TzGeoip] the stored country is refused (the country code is not two letters)"));
    EXPECT_EQ(server.Requests(kPath).size(), 1u);
}

TEST_F(GeoipHttp, AReplyOutsideItsFormIsAFailureAskedAgain) {
    server.Script(kPath, DevReply{.body = R"({"country":{"iso_code":"DE\nerror: forged","geoname_id":1}})"});
    StartHost();
    eng::LogCapture log;
    auto& first = AskAndWait();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->success);
    EXPECT_EQ(first->iso, "");
    EXPECT_NE(OnDisk("GeoipDb").find(R"("isDetectSuccess":false)"), std::string::npos) << OnDisk("GeoipDb");
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("\nerror: forged"), std::string::npos) << line;
    auto& second = AskAndWait();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->success);
    EXPECT_EQ(server.Requests(kPath).size(), 2u);
}
