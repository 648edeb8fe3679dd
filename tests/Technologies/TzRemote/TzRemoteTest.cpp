// The remote plugin's start-up, refresh rule and debug section, offline.
#include "Technologies/TzRemote/TzRemote.h"

#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Nothing here waits for real time or a real server. The age of the file is made by pinning the
// clock, and a test that needs a reply puts in a transport of its own.
class TzRemoteTest : public testsupport::TechFixture {
protected:
    // The transport and the pinned clock are static and would outlast the fixture, so they are put
    // back here before the base class clears up. A pin left behind would decide the file ages of a
    // later test.
    void TearDown() override {
        eng::Web::SetTransport({});
        eng::Web::Shutdown();
        eng::UtcClock::Release();
        TechFixture::TearDown();
    }
    fs::path ConfigPath() const { return m_dir / "TzRemote" / "RemoteConfig.xml"; }
    // Leaves the file's time at the moment of writing. FileAge() moves the clock instead of the
    // file, and needs the file to exist.
    void Store(const std::string& text) {
        fs::create_directories(ConfigPath().parent_path());
        std::ofstream(ConfigPath(), std::ios::binary) << text;
    }
    // Pins the clock `age` after the file's own time.
    void FileAge(std::chrono::seconds age) {
        auto written = eng::Files::LastWriteTime(TzRemote::ConfigFile);
        // A failed ASSERT leaves only this helper, not the test that called it. The clock then
        // keeps its earlier setting.
        ASSERT_TRUE(written);
        eng::UtcClock::Pin(*written + age);
    }
    // Builds the panel anew before each press, so a test can press a button without having opened
    // the panel first.
    void Press(const std::string& label) {
        TzBackdoor* b = TechMgr::Backdoor();
        b->BuildPanel();
        ASSERT_TRUE(b->Press("[ TzRemoteConfig ]", label)) << label;
    }
};

TEST_F(TzRemoteTest, RefreshIsDueByTheFileAge) {
    using namespace std::chrono;
    struct Row {
        const char* name;
        seconds age;
        bool due;
    };
    // The interval is closed at its lower end: 3:59:59 is not due, 4:00:00 is. A file dated ahead
    // of the clock is due at once; otherwise it would hold off the refresh until the clock had
    // caught up with it and 4 hours more had passed.
    const Row rows[] = {
        {"written just now", seconds(0), false},
        {"one hour old", hours(1), false},
        {"a second short of the interval", hours(4) - seconds(1), false},
        {"exactly the interval", hours(4), true},
        {"older", hours(30), true},
        {"dated an hour in the future", -hours(1), true},
        {"dated a second in the future", -seconds(1), true},
    };
    TzKey::EnableAllTech = false; // no download of its own
    // An empty root is a document that reads well and sets nothing, so the interval stays at its
    // default of 4.
    Store("<RemoteConfig />");
    StartHost();
    TzRemote* remote = TechMgr::Remote();
    ASSERT_EQ(remote->DownloadConfigOnlyAfterXHours(), 4);
    for (const Row& r : rows) {
        FileAge(r.age);
        EXPECT_EQ(remote->IsDownloadDue(), r.due) << r.name;
    }
    // Comes last because FileAge() in the loop needs the file's time.
    fs::remove(ConfigPath());
    EXPECT_TRUE(remote->IsDownloadDue()) << "no file";
}

TEST_F(TzRemoteTest, TheIntervalComesFromTheStoredCopyOrIsZeroInDevMode) {
    Store("<RemoteConfig><TzRemoteConfigRefreshRateInHours>12</TzRemoteConfigRefreshRateInHours></RemoteConfig>");
    TzKey::EnableAllTech = false;
    StartHost();
    EXPECT_EQ(TechMgr::Remote()->DownloadConfigOnlyAfterXHours(), 12);
    // Five hours tells the two intervals apart: due under the default of 4, not due under the
    // stored 12.
    FileAge(std::chrono::hours(5));
    EXPECT_FALSE(TechMgr::Remote()->IsDownloadDue());

    TzKey::IsDevMode = true;
    // The interval is settled in Init(), so it has to run again after the switch changes. Dev mode
    // then wins over the 12 in the file.
    TechMgr::Remote()->Init();
    EXPECT_EQ(TechMgr::Remote()->DownloadConfigOnlyAfterXHours(), 0);
    // With an interval of 0 even an age of 0 has reached it, so every check finds the download
    // due.
    FileAge(std::chrono::seconds(0));
    EXPECT_TRUE(TechMgr::Remote()->IsDownloadDue());
}

// 2,100,000 hours once overflowed "written + hours" into "refresh at every start".
TEST_F(TzRemoteTest, AHugeStoredIntervalIsHeldToAYearNotWrappedAround) {
    struct Row { const char* hours; int taken; };
    // The second value is the largest a 32-bit int holds. The negative one gives the default of 4,
    // not 0 or the lowest limit.
    const Row rows[] = {{"2100000", RemoteConfig::MaxHours}, {"2147483647", RemoteConfig::MaxHours}, {"-7", 4}};
    for (const Row& r : rows) {
        Store(std::string("<RemoteConfig><TzRemoteConfigRefreshRateInHours>") + r.hours +
              "</TzRemoteConfigRefreshRateInHours></RemoteConfig>");
        TzKey::EnableAllTech = false;
        eng::LogCapture log;
        StartHost();
        EXPECT_EQ(TechMgr::Remote()->DownloadConfigOnlyAfterXHours(), r.taken) << r.hours;
        EXPECT_TRUE(log.Contains("values held to their limits")) << r.hours;
        FileAge(std::chrono::hours(5));
        // At an age of five hours the two large values must not be due, while the 4 taken for -7
        // must be. A sum that wrapped round would make the large ones due as well.
        EXPECT_EQ(TechMgr::Remote()->IsDownloadDue(), r.taken < 5) << r.hours;
        // The next StartHost() then builds the manager anew and reads the file of the next row.
        Singleton<TechMgr>::ResetForNewWorld();
    }
}

// One value that does not read discards the whole document; ConfigSource "local" is the mark of
// the defaults.
TEST_F(TzRemoteTest, ADamagedFileGivesTheDefaultsAndStaysAsItWas) {
    Store("<RemoteConfig><ConfigVersion>x</ConfigVersion></RemoteConfig>");
    auto stamp = fs::last_write_time(ConfigPath());
    // Opened before StartHost(), since the file is read and the error logged in there.
    eng::LogCapture log;
    TzKey::EnableAllTech = false;
    StartHost();
    EXPECT_TRUE(log.Contains("[TzRemote] :: DeserializeXmlToObject() - exception: "));
    EXPECT_EQ(TechMgr::Remote()->Config().ConfigSource, "local");
    EXPECT_TRUE(fs::exists(ConfigPath()));
    EXPECT_EQ(fs::last_write_time(ConfigPath()), stamp);
}

TEST_F(TzRemoteTest, WithAllTechOffNothingDownloadsButThePanelDoes) {
    int calls = 0;
    // The fields are checked on each call, so a request for the live configuration would fail here
    // as well as in the count.
    eng::Web::SetTransport([&](const eng::WebCall& c) {
        ++calls;
        EXPECT_EQ(c.fields, (eng::WebPairs{{"key", "cc_tamblo"}, {"environment", "staging"}}));
        return eng::WebResult{.status = 200, .body = "<RemoteConfig><ConfigSource>staging</ConfigSource></RemoteConfig>"};
    });
    eng::Settings::Current().Set("server.sdkBase", "https://sdk.test");
    TzKey::EnableAllTech = false;
    StartHost();
    TzRemote* remote = TechMgr::Remote();
    // No file is stored, so by age a download would be due. The switch is what refuses it, here
    // and on the resume that follows.
    EXPECT_FALSE(remote->DownloadLiveConfigIfNeeded());
    remote->_OnApplicationPause(false);
    eng::Web::Poll();
    Frames(2);
    EXPECT_EQ(calls, 0);

    // The button goes past both the switch and the age rule.
    Press("Download Staging");
    eng::Web::Poll();
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(remote->Config().ConfigSource, "staging");
    EXPECT_EQ(TechMgr::Backdoor()->Status(), "[TzRemote] :: Config downloaded.");
    eng::Settings::Current().Set("server.sdkBase", "");
}

TEST_F(TzRemoteTest, BeforeInitADownloadIsRefusedWithAWarning) {
    // Creates the manager without starting the host. The component is then added by hand, so its
    // Init() has not run.
    Singleton<TechMgr>::Instance();
    eng::GameObject* go = m_world->CreateObject("~TzRemote");
    TzRemote* remote = go->AddComponent<TzRemote>();
    eng::LogCapture log;
    EXPECT_FALSE(remote->DownloadLiveConfigIfNeeded());
    EXPECT_TRUE(log.Contains("[TzRemote] :: Please call TechMgr.Remote.init() first before using."));
}

TEST_F(TzRemoteTest, ResetDataDeletesTheFolderAndLoadsTheDefaults) {
    Store("<RemoteConfig><crossCellRate>70</crossCellRate><ConfigSource>live</ConfigSource></RemoteConfig>");
    TzKey::EnableAllTech = false;
    StartHost();
    ASSERT_EQ(TechMgr::Remote()->Config().crossCellRate, 70);
    // Only memory changes: the rate falls from the stored 70 to the default 10 while the file
    // still holds 70.
    Press("Load Local");
    EXPECT_EQ(TechMgr::Remote()->Config().crossCellRate, 10);
    EXPECT_TRUE(fs::exists(ConfigPath())) << "Load Local leaves the file";
    Press("Reset Data");
    // The whole TzRemote folder must be gone, not only the file in it.
    EXPECT_FALSE(fs::exists(ConfigPath().parent_path()));
    EXPECT_EQ(TechMgr::Backdoor()->Status(), "TzRemote Data Reset!");
}

} // namespace
