// The real binary with every switched-off plugin switched on by its
// settings, against a dev server on the loopback: each plugin logs its start,
// and what the run sends shows in the dev server's "GET /dev/received".
#include "devserver/DevServer.h"
#include "support/TempDir.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;

// Each test gets its own temporary folder and dev server. Run() starts the binary as a child
// process and returns its log, and Received() then asks the server over HTTP what arrived, so a
// test checks both sides of the same run.
class ServicesProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        std::string base = server.BaseUrl();
        // Every service address leads to the one dev server, so a single received list covers all
        // plugins and they are told apart by path alone.
        json settings = {{"server",
                          {{"sdkBase", base},
                           {"analyticsUrl", base},
                           {"geoipUrl", base + "/geoip/v2.1/country/me"},
                           {"spreadsheetBase", base},
                           {"packagesBase", base}}},
                         {"tech", {{"enable", json::object()}}}};
        for (const char* p : {"TzGoogleAnalytics", "TzCrashlytics", "TzFacebook", "TzCloudData", "TzPromotion", "TzTuner"})
            settings["tech"]["enable"][p] = true;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the binary is started. The same holds for the script below.
        std::ofstream(dir / "settings.json") << settings.dump(2);
        // Frames, then real time until the replies are in (the country comes back by one).
        std::ofstream(dir / "run.txt") << "frames 60\nwebidle 3\nframes 10\nwebidle 3\nquit\n";
    }
    void TearDown() override { server.Stop(); }

    /// One run of the binary; its log.
    std::string Run() {
        // The data folder is the same on each call, so a second Run() in one test starts on what
        // the first one stored. The error stream is joined to the log after the redirect, so both
        // end up in log.txt.
        std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --seed 3 --data-dir " +
                          (dir / "data").string() + " --settings " + (dir / "settings.json").string() + " --script " +
                          (dir / "run.txt").string() + " > " + (dir / "log.txt").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        // An EXPECT rather than an ASSERT, because ASSERT can only be used in a function returning
        // void; after a failed run the log is still returned for the caller's messages.
        EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        std::ifstream in(dir / "log.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Without a reply this gives an empty array, so the callers' loops find nothing and their own
    // expectations fail instead of a null reply being read.
    json Received() {
        httplib::Client client("127.0.0.1", server.Port());
        auto res = client.Get("/dev/received");
        EXPECT_TRUE(res && res->status == 200);
        return res ? json::parse(res->body) : json::array();
    }
    /// The bodies received on a path.
    static std::vector<std::string> Bodies(const json& list, const std::string& path) {
        // Keeps the order of the list. An unknown path gives an empty vector, which AnyHas answers
        // with false.
        std::vector<std::string> out;
        for (const auto& r : list)
            if (r["path"] == path) out.push_back(r["body"]);
        return out;
    }
    static bool AnyHas(const std::vector<std::string>& bodies, const std::string& text) {
        for (const std::string& b : bodies)
            if (b.find(text) != std::string::npos) return true;
        return false;
    }

    eng::test::TempDir dir;
    devserver::DevServer server;
};

TEST_F(ServicesProcess, EverySwitchedOnPluginStartsAndTheWrappersReportOnce) {
    std::string log = Run();
    for (const char* line : {"[TzGoogleAnalytics] Init", "[TzCrashlytics] Init", "[TzFacebook] Init: app",
                             "[TzCloudData] Init", "[TzPromotion] Init", "[TzTuner] Init: Tamblo Tuner"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("Exception caught"), std::string::npos) << log;

    json list = Received();
    std::vector<std::string> analytics = Bodies(list, "/packages/analytics");
    EXPECT_TRUE(AnyHas(analytics, "kind=collection&name=on"));
    EXPECT_TRUE(AnyHas(analytics, "kind=event&name=App_First_Open&parameter=DateTime"));
    EXPECT_TRUE(AnyHas(analytics, "kind=user_property&name=country&value=DE"));
    const std::string idField = "kind=user_id&name=";
    // The id differs from run to run, so only its presence is checked: a body that is just the
    // prefix, with no id after it, does not count.
    EXPECT_TRUE(std::any_of(analytics.begin(), analytics.end(), [&](const std::string& b) {
        return b.starts_with(idField) && b.size() > idField.size();
    })) << "the user id is the telemetry record's";
    EXPECT_TRUE(AnyHas(Bodies(list, "/packages/crash"), "kind=start"));
    EXPECT_TRUE(AnyHas(Bodies(list, "/packages/social"), "kind=activate&app_id=318402716593041&locale=en_US"));
    EXPECT_FALSE(Bodies(list, "/config").empty());

    // A second start on the same data sends the first-open event again.
    server.Reset();
    // Runs on the data folder the first run filled, while the server's list was reset just before,
    // so the events found below can only come from this second start.
    Run();
    list = Received();
    analytics = Bodies(list, "/packages/analytics");
    EXPECT_TRUE(AnyHas(analytics, "kind=collection&name=on"));
    EXPECT_TRUE(AnyHas(analytics, "kind=event&name=App_First_Open&parameter=DateTime"));
}

// The remote switch of the stored configuration decides at start-up whether
// the ad SDK's mediation adapters start: once when on, never when off.
TEST_F(ServicesProcess, TheMediationAdaptersStartOnceWhenTheConfigurationSaysSo) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        // An output stream does not create folders, so the folder must be there first. On the
        // second pass it already exists, which is no error, and the file is overwritten with the
        // other switch value.
        std::filesystem::create_directories(dir / "data" / "TzRemote");
        std::ofstream(dir / "data" / "TzRemote" / "RemoteConfig.xml")
            << "<RemoteConfig><ConfigSource>live</ConfigSource><ConfigVersion>5</ConfigVersion>"
            << "<MediationSdkStartEnable>" << (on ? "true" : "false") << "</MediationSdkStartEnable></RemoteConfig>";
        server.Reset();
        std::string log = Run();
        size_t count = 0;
        // Counts each occurrence by searching on from one past the last hit, so a second
        // initialisation would give 2 and fail, where a plain find would not notice it.
        for (size_t at = log.find("mediation adapters initialised"); at != std::string::npos;
             at = log.find("mediation adapters initialised", at + 1))
            ++count;
        EXPECT_EQ(count, on ? 1u : 0u) << log;
        EXPECT_FALSE(AnyHas(Bodies(Received(), "/config"), "cc_tamblo")) << "the stored copy is fresh";
    }
}

} // namespace
