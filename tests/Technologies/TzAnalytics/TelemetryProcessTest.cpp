// The real binary, played by the bot, against the dev server on the loopback:
// what the game sent is read back from the server's GET /dev/received, and
// the country it was told is in the state dump.
#include "devserver/DevServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using eng::test::TempDir;
using nlohmann::json;

namespace {

int RunGame(const TempDir& dir, const std::string& args) {
    // The fixed clock runs far ahead of the network: the configuration and the
    // country come in first, and the win's upload is answered before the dump.
    std::ofstream(dir / "run.txt") << "webidle 5\nwait 14\nwebidle 5\ndump " + (dir / "d.json").string() + "\nquit\n";
    std::string cmd = std::string(TAMBLO_BINARY) + " --headless --scene Game --autoplay --data-dir " +
                      dir.Path().string() + " --script " + (dir / "run.txt").string() + " " + args + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

json Read(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

std::string Text(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The jsonData field of a form body as /dev/received shows it ("a=1&b=2").
json JsonData(const std::string& body) {
    size_t from = body.find("jsonData=");
    size_t to = body.rfind("&bucketNumber=");
    if (from == std::string::npos || to == std::string::npos || to < from) return json();
    return json::parse(body.substr(from + 9, to - from - 9), nullptr, false);
}

} // namespace

TEST(TelemetryProcess, TheWinOfLevelOneIsUploadedAndTheCountryStored) {
    devserver::DevServer server;
    ASSERT_TRUE(server.Start());
    TempDir dir;
    const std::string base = server.BaseUrl();
    std::ofstream(dir / "settings.json")
        << json{{"server", {{"sdkBase", base}, {"analyticsUrl", base}, {"geoipUrl", base + "/geoip/v2.1/country/me"}}}}
               .dump();
    ASSERT_EQ(RunGame(dir, "--settings " + (dir / "settings.json").string()), 0) << Text(dir / "out.txt");

    httplib::Client client("127.0.0.1", server.Port());
    auto res = client.Get("/dev/received");
    ASSERT_TRUE(res);
    json received = json::parse(res->body);
    bool country = false;
    json won;
    for (const json& r : received) {
        if (r["path"] == "/geoip/v2.1/country/me") country = true;
        if (r["path"] != "/v2/api/buffer/put") continue;
        json doc = JsonData(r["body"]);
        ASSERT_TRUE(doc.is_object()) << r["body"];
        if (doc["LevelList"].size() == 90 && doc["LevelList"][0]["passedCount"] == 1) won = doc;
    }
    EXPECT_TRUE(country) << "the country was asked";
    ASSERT_TRUE(won.is_object()) << "no upload holds level 1 won";
    // Asked for by the win's writer, before the try's record and the unlock.
    EXPECT_EQ(won["LevelList"][0]["retryFirstPass"], 1);
    EXPECT_EQ(won["country"], "DE");
    EXPECT_EQ(won["sku"], "tamblo");
    EXPECT_EQ(res->body.find("devAnalyticsKey0"), std::string::npos) << "the key is masked";

    json dump = Read(dir / "d.json");
    EXPECT_EQ(dump["records"]["GeoipDb"]["isDetectSuccess"], true);
    EXPECT_EQ(dump["records"]["GeoipDb"]["country"]["iso_code"], "DE");
    EXPECT_EQ(dump["records"]["GeoipDb"]["country"]["names"]["en"], "Germany");
    server.Stop();
}

// The game's own --dev-server: the same answers, told in the game's log.
TEST(TelemetryProcess, TheInGameDevServerAnswersTheUploadAndTheCountry) {
    TempDir dir;
    ASSERT_EQ(RunGame(dir, "--dev-server"), 0) << Text(dir / "out.txt");
    const std::string out = Text(dir / "out.txt");
    EXPECT_NE(out.find("Country Code DE"), std::string::npos) << out;
    EXPECT_NE(out.find("[TzAnalytics].PostDataToServer: Posting data now ... successful. Server responds: success"),
              std::string::npos);
    EXPECT_EQ(out.find("devAnalyticsKey0"), std::string::npos) << "the key is never logged";
    json dump = Read(dir / "d.json");
    EXPECT_EQ(dump["records"]["GeoipDb"]["country"]["iso_code"], "DE");
    // Level 1 was won; the start-up's web traffic decides whether the bot is into level 2 by the dump.
    EXPECT_GE(dump["records"]["GameDb"]["UnlockedLevel"].get<int>(), 1);
}
