// The remote configuration download over real HTTP against the dev server on
// the loopback, through the whole service layer's start-up.
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzStats/TzStats.h"
#include "Technologies/TzStats/TzStatsDb.h"
#include "devserver/DevServer.h"
#include "devserver/RemoteConfigXml.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/DevServerFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using devserver::DevReply;
using devserver::DevServer;
namespace fs = std::filesystem;

namespace {

// Hand-written on purpose: odd spacing, a comment and an unknown element, so a
// stored copy that was rewritten would show.
const std::string kReply =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<RemoteConfig>\n  <!-- served by a test -->\n"
    "  <crossCellRate>33</crossCellRate>\n\t<ConfigSource>live</ConfigSource><ConfigVersion>7</ConfigVersion>\n"
    "  <EnableTzAdAndroid>false</EnableTzAdAndroid>\n  <SomethingNew>kept as text</SomethingNew>\n</RemoteConfig>\n";

// Version 3 and rate 55 differ from kReply's 7 and 33, so one look at Config() tells which of the
// two copies is in force.
const std::string kStored =
    "<RemoteConfig><crossCellRate>55</crossCellRate><ConfigSource>live</ConfigSource>"
    "<ConfigVersion>3</ConfigVersion></RemoteConfig>";

// A test that needs a stored copy calls Store() before Start(), because the host reads the file as
// it starts. Settle() then carries the download to its end, and the checks compare the server's
// request list, the file and `told`.
class RemoteHttp : public testsupport::DevServerFixture {
protected:
    void SetUp() override {
        DevServerFixture::SetUp();
        // Only the remote configuration asks "/config" here.
        TzKey::EnableTzCrossSell = false;
    }

    fs::path ConfigPath() const { return m_dir / "TzRemote" / "RemoteConfig.xml"; }
    // `age` is taken off the present time, so hours(5) gives a copy past the default 4-hour
    // interval. The temporary stream closes at the end of its own statement; the file's time is
    // set after that, or the write would bring it back to now.
    void Store(const std::string& text, std::chrono::hours age) {
        fs::create_directories(ConfigPath().parent_path());
        std::ofstream(ConfigPath(), std::ios::binary) << text;
        fs::last_write_time(ConfigPath(), fs::file_time_type::clock::now() - age);
    }
    // Read in binary, so that kReply's mix of "\r\n" and "\n" is compared as it stands. A file
    // that is not there gives an empty string.
    std::string OnDiskText() const {
        std::ifstream in(ConfigPath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The listener is added before Settle() polls the web, so the notice for a download begun at
    // start-up still reaches `told`.
    TzRemote* Start() {
        StartHost();
        TzRemote* remote = TechMgr::Remote();
        remote->onRemoteConfigRefreshedDelegate.Add(this, [this](bool isNew) { told.push_back(isNew); });
        return remote;
    }
    // Frames with the web polled, as the app runs them, until the download has ended.
    void Settle(TzRemote* remote) {
        // A limit in real time: a download that does not end fails the expectation below instead
        // of hanging the run.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The body runs at least once even when nothing is in flight, so the tests that expect no
        // request have polled the web too before they count.
        do {
            eng::Web::Poll();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (remote->IsDownloading() && std::chrono::steady_clock::now() < give_up);
        EXPECT_FALSE(remote->IsDownloading()) << "download still in flight after 5 s";
        Frames(2);
    }

    // One entry for each refresh notice, in order, true for a new version. Comparing it with
    // {true} therefore checks the number of notices as well as their value; empty means that none
    // came.
    std::vector<bool> told;
};

TEST_F(RemoteHttp, FreshStartDownloadsStoresTheReplyByteForByteAndTellsANewVersion) {
    server.Script("/config", {.body = kReply, .contentType = "application/xml"});
    eng::LogCapture log;
    TzRemote* remote = Start();
    // This must come before Settle(): nothing has polled the web since the start, so the reply has
    // not been taken in yet.
    EXPECT_EQ(remote->Config().ConfigSource, "local") << "the defaults are current until the reply";
    Settle(remote);

    auto seen = server.Requests("/config");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].form, (eng::WebPairs{{"key", "cc_tamblo"}, {"environment", "live"}}));
    EXPECT_EQ(seen[0].Header("api_key"), kApiKey);

    EXPECT_EQ(OnDiskText(), kReply);
    const RemoteConfig& c = remote->Config();
    EXPECT_EQ(c.crossCellRate, 33);
    EXPECT_EQ(c.ConfigVersion, 7);
    EXPECT_FALSE(c.EnableTzAdAndroid);
    EXPECT_EQ(c.FBPostStraightWinNum, 3) << "elements left out keep their defaults";
    EXPECT_EQ(c.AdInterstitialShowLogic, "{4,0,3,60,2,100}");
    EXPECT_EQ(told, (std::vector<bool>{true}));
    // The capture was opened before Start(), so the search for the key covers the lines of the
    // start-up as well as those of the download.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kApiKey), std::string::npos) << line;
}

// All rows run the same checks: one request goes out, and the stored copy, its time and the values
// in memory stay as they were.
TEST_F(RemoteHttp, BadRepliesChangeNothing) {
    struct Row {
        const char* name;
        DevReply reply;
    };
    // A document that reads well, used in the rows where only the status or the connection is bad.
    // Had its body been taken, ConfigVersion would be 9 instead of the stored 3.
    const std::string valid = devserver::RemoteConfigXml({.version = 9});
    // In the row with the wrong type, ConfigVersion 9 stands before the unreadable rate. A reader
    // that applied values one by one would already have replaced the stored 3 when it met "ten".
    const std::vector<Row> rows = {
        {"Error: text", {.body = "Error: no configuration for key [cc_tamblo]"}},
        {"500 with a valid document", {.status = 500, .body = valid}},
        {"404 page", {.status = 404, .body = "<html>not found</html>"}},
        {"bad XML", {.body = "<RemoteConfig><crossCellRate>1</crossCell"}},
        {"another root", {.body = "<TzCrossSellConfig />"}},
        {"a value of the wrong type", {.body = "<RemoteConfig><ConfigVersion>9</ConfigVersion>"
                                               "<crossCellRate>ten</crossCellRate></RemoteConfig>"}},
        {"empty reply", {.body = ""}},
        {"dropped connection", {.body = valid, .drop = true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The old world goes first, then the manager is reset, and then a new world is made, so
        // that each row goes through a whole start-up of its own.
        m_world.reset();
        Singleton<TechMgr>::ResetForNewWorld();
        m_world = std::make_unique<eng::World>();
        // The request list and `told` are emptied for each row; otherwise the count of 1 below
        // would hold for the first row only.
        server.Reset();
        told.clear();
        Store(kStored, std::chrono::hours(5));
        // Read back from the file instead of computed, since a file system may round the time it
        // is given.
        auto stamp = fs::last_write_time(ConfigPath());
        server.Script("/config", row.reply);

        TzRemote* remote = Start();
        Settle(remote);
        EXPECT_EQ(server.Requests("/config").size(), 1u);
        EXPECT_EQ(remote->Config().crossCellRate, 55);
        EXPECT_EQ(remote->Config().ConfigVersion, 3);
        EXPECT_EQ(OnDiskText(), kStored);
        EXPECT_EQ(fs::last_write_time(ConfigPath()), stamp) << "the old time still decides the next refresh";
        EXPECT_TRUE(told.empty());
    }
}

// The age rule is applied at the start and again on a resume. One hour is under the interval of 4
// and sends nothing; the same file dated 4 hours back is due, and the resume sends one request.
TEST_F(RemoteHttp, AFreshCopyIsNotDownloadedAgainAndAnOldOneIs) {
    Store(kStored, std::chrono::hours(1));
    TzRemote* remote = Start();
    Settle(remote);
    EXPECT_TRUE(server.Requests("/config").empty());
    EXPECT_EQ(remote->Config().crossCellRate, 55);

    // Three more hours: the default interval of 4 hours has passed.
    fs::last_write_time(ConfigPath(), fs::file_time_type::clock::now() - std::chrono::hours(4));
    remote->_OnApplicationPause(true);
    EXPECT_TRUE(server.Requests("/config").empty()) << "a pause does nothing";
    remote->_OnApplicationPause(false);
    Settle(remote);
    EXPECT_EQ(server.Requests("/config").size(), 1u);
    EXPECT_EQ(remote->Config().ConfigSource, "live");
    // No reply was scripted, so the dev server's own document came. Its version is lower than the
    // stored one and still counts as new: the versions are compared for being different, not for
    // being higher.
    EXPECT_EQ(told, (std::vector<bool>{true})) << "the served version 1 differs from the stored 3";
}

// No copy is stored, so by age every one of these calls is due. Only the download in flight, held
// open by the 300 ms delay, keeps them from sending a second request.
TEST_F(RemoteHttp, TwoResumesDuringASlowReplySendOneRequest) {
    server.Script("/config", {.body = kReply, .delayMs = 300});
    TzRemote* remote = Start();
    ASSERT_TRUE(remote->IsDownloading());
    // True does not mean that a request was sent: the count below stays at 1.
    EXPECT_TRUE(remote->DownloadLiveConfigIfNeeded()) << "started, and ended at once by the one in flight";
    remote->_OnApplicationPause(false);
    remote->_OnApplicationPause(false);
    Settle(remote);
    EXPECT_EQ(server.Requests("/config").size(), 1u);
    EXPECT_EQ(remote->Config().crossCellRate, 33);
    EXPECT_EQ(told, (std::vector<bool>{true}));
}

TEST_F(RemoteHttp, TheSameVersionAgainIsStoredWithANewTimeAndTellsFalse) {
    // Six hours is past the default interval of 4, so the start downloads although a readable copy
    // is there.
    Store(kReply, std::chrono::hours(6));
    // The angle brackets tie the match to the whole text of the rate element. Only 33 becomes 44;
    // ConfigVersion stays 7.
    const std::string changed = std::string(kReply).replace(kReply.find(">33<"), 4, ">44<");
    server.Script("/config", {.body = changed});
    TzRemote* remote = Start();
    ASSERT_EQ(remote->Config().crossCellRate, 33);
    Settle(remote);
    EXPECT_EQ(remote->Config().crossCellRate, 44) << "values change although the version does not";
    EXPECT_EQ(OnDiskText(), changed);
    // The file's time moves from six hours ago to now, so the next refresh is counted from this
    // reply although the version is the same.
    EXPECT_GT(fs::last_write_time(ConfigPath()), fs::file_time_type::clock::now() - std::chrono::minutes(1));
    EXPECT_EQ(told, (std::vector<bool>{false}));
}

// A reply with a value past its limits is stored as received and told like
// any other: the stored copy is held to the limits again when it is read, so
// the next start finds it fresh and downloads nothing.
TEST_F(RemoteHttp, AReplyHeldToItsLimitsIsStoredAsReceivedAndTold) {
    const std::string limited =
        "<RemoteConfig><ConfigSource>live</ConfigSource><ConfigVersion>8</ConfigVersion>\n"
        "  <TzRemoteConfigRefreshRateInHours>2100000</TzRemoteConfigRefreshRateInHours></RemoteConfig>\n";
    server.Script("/config", {.body = limited});
    eng::LogCapture log;
    TzRemote* remote = Start();
    // Checked before the reply is taken in, so that the true further down is known to come from
    // the download.
    ASSERT_FALSE(TechMgr::Stats()->db()->isUserAlreadyBeSampled);
    Settle(remote);
    EXPECT_EQ(server.Requests("/config").size(), 1u);
    EXPECT_TRUE(log.Contains("values held to their limits"));
    EXPECT_EQ(OnDiskText(), limited);
    EXPECT_EQ(remote->Config().ConfigVersion, 8);
    // Only the value in memory is cut down to MaxHours; the file checked above still holds
    // 2100000.
    EXPECT_EQ(remote->Config().TzRemoteConfigRefreshRateInHours, RemoteConfig::MaxHours);
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_TRUE(TechMgr::Stats()->db()->isUserAlreadyBeSampled) << "the telemetry sample is drawn";

    // A second start over the same data folder, where the reply stored by the first one is still
    // in place.
    m_world.reset();
    Singleton<TechMgr>::ResetForNewWorld();
    m_world = std::make_unique<eng::World>();
    server.Reset();
    told.clear();
    // The pointer is fetched anew, as the earlier object belonged to the world that was dropped.
    remote = Start();
    Settle(remote);
    EXPECT_TRUE(server.Requests("/config").empty()) << "the stored copy is fresh for a year";
    EXPECT_EQ(remote->Config().ConfigVersion, 8);
    EXPECT_EQ(remote->DownloadConfigOnlyAfterXHours(), RemoteConfig::MaxHours);
    EXPECT_EQ(OnDiskText(), limited);
    EXPECT_TRUE(told.empty());
}

} // namespace
