// The three package wrappers over their desktop stand-ins, started by the
// host with their switches on and off; what the stand-ins send arrives at the
// dev server over real HTTP on the loopback.
#include "Technologies/TzCrashlytics/TzCrashlytics.h"
#include "Technologies/TzFacebook/TzFacebook.h"
#include "Technologies/TzGoogleAnalytics/TzGoogleAnalytics.h"
#include "Technologies/TzStats/TzStats.h"
#include "Technologies/TzStats/TzStatsDb.h"
#include "platform/Log.h"
#include "platform/packages/AnalyticsPackage.h"
#include "platform/packages/CrashReportPackage.h"
#include "platform/packages/CrashReportStartup.h"
#include "platform/packages/SocialSdk.h"
#include "support/TechOnDevServer.h"

#include <algorithm>
#include <thread>

namespace {

// Fixture for tests that run the real host against the dev server. The packages keep static state,
// so they are reset both before and after each test; otherwise one test's start would show up in
// the next.
class PackageWrappersTest : public testsupport::TechOnDevServer {
protected:
    void SetUp() override {
        TechOnDevServer::SetUp();
        // After the base SetUp, whereas TearDown resets the packages first, while the base fixture
        // is still standing.
        ResetPackages();
    }
    void TearDown() override {
        ResetPackages();
        TechOnDevServer::TearDown();
    }
    static void ResetPackages() {
        eng::AnalyticsPackage::Reset();
        eng::CrashReportPackage::Reset();
        eng::SocialSdk::Reset();
    }
    // Writes the switch into the current settings. Call it after SetUp and before the host starts,
    // since the wrappers decide at start whether to initialise.
    void Switch(const char* plugin, bool on) { eng::Settings::Current().Set(std::string("tech.enable.") + plugin, on); }
    /// Starts the host and lets the wrappers' work reach the dev server.
    void Start() {
        StartHost();
        // Waits for the dependency check only when analytics is initialised; with the switch off
        // no answer would come, and the wait would run out.
        if (TzGoogleAnalytics* ga = TechMgr::Googleanalytics(); ga->IsInit()) {
            EXPECT_TRUE(FramesUntil([ga] { return ga->IsAnswered(); })) << "the dependency check never answered";
        }
        Settle();
    }
    /// "kind name" of every report a stand-in sent to `path`.
    std::vector<std::string> Sent(const std::string& path) const {
        std::vector<std::string> out;
        // A report without a name still gets the separating blank, so a bare start reads "start "
        // with a trailing space.
        for (const auto& r : server.Requests(path)) out.push_back(r.Field("kind") + " " + r.Field("name"));
        return out;
    }
    const devserver::DevRequest* Event(const std::string& name) {
        // The match is copied into a static, so the pointer outlives the request list but is
        // overwritten by the next successful call. Read its fields before asking for another
        // event. Null means no such event arrived.
        static devserver::DevRequest found;
        for (const auto& r : server.Requests("/packages/analytics"))
            if (r.Field("kind") == "event" && r.Field("name") == name) return &(found = r);
        return nullptr;
    }
};

// A wrapper must start only if its own switch and the overall one are both on. The last row has
// all three switches on and the overall one off, and expects nothing to start.
TEST_F(PackageWrappersTest, EachWrapperStartsOnlyUnderItsSwitch) {
    struct Row {
        bool all, analytics, crash, social;
    } rows[] = {
        {true, false, false, true}, // the build defaults
        {true, true, true, true},
        {true, false, false, false},
        {false, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "all=" << r.all << " analytics=" << r.analytics << " crash=" << r.crash
                                        << " social=" << r.social);
        // Each row needs a fresh host, so the fixture is taken down and set up by hand; the first
        // pass discards the one the framework had just prepared.
        TearDown();
        SetUp();
        Switch("TzGoogleAnalytics", r.analytics);
        Switch("TzCrashlytics", r.crash);
        Switch("TzFacebook", r.social);
        // Opened before StartHost because the Init lines looked for below are written during the
        // start.
        eng::LogCapture log;
        TzKey::EnableAllTech = r.all;
        StartHost();
        Settle();
        // Waits for the answer only where one is expected; its result is not checked here, as the
        // expectations below cover the outcome.
        if (r.analytics && r.all) FramesUntil([] { return TechMgr::Googleanalytics()->IsAnswered(); });
        Settle();
        // What each row should give is computed from the switches, so a new row needs no expected
        // values of its own.
        bool analytics = r.all && r.analytics, crash = r.all && r.crash, social = r.all && r.social;
        EXPECT_EQ(TechMgr::Googleanalytics()->IsInit(), analytics);
        EXPECT_EQ(log.Contains("[TzGoogleAnalytics] Init"), analytics);
        EXPECT_EQ(!server.Requests("/packages/analytics").empty(), analytics);
        EXPECT_EQ(TechMgr::Crashlytics()->IsInit(), crash);
        EXPECT_EQ(log.Contains("[TzCrashlytics] Init"), crash);
        // Compares the whole list: exactly one start report, or none at all when the wrapper stays
        // down.
        EXPECT_EQ(Sent("/packages/crash"), crash ? std::vector<std::string>{"start "} : std::vector<std::string>{});
        EXPECT_EQ(TechMgr::Facebook()->IsInit(), social);
        EXPECT_EQ(eng::SocialSdk::IsInitialized(), social);
        EXPECT_EQ(log.Contains("[TzFacebook] Init: app 318402716593041"), social);
        // One request when started, none otherwise, which also shows that a disabled SDK sends
        // nothing.
        EXPECT_EQ(server.Requests("/packages/social").size(), social ? 1u : 0u);
    }
}

TEST_F(PackageWrappersTest, TheAnalyticsAnswerComesOffTheMainThreadAndIsHandledOnIt) {
    Switch("TzGoogleAnalytics", true);
    Start();
    TzGoogleAnalytics* ga = TechMgr::Googleanalytics();
    // A default-constructed id would mean that no answer was recorded; the next check then shows
    // it came from another thread than the test's.
    EXPECT_NE(eng::AnalyticsPackage::LastAnswerThread(), std::thread::id{});
    EXPECT_NE(eng::AnalyticsPackage::LastAnswerThread(), std::this_thread::get_id());
    EXPECT_EQ(ga->dependencyStatus, eng::DependencyStatus::Available);
    EXPECT_TRUE(eng::AnalyticsPackage::AnalyticsCollectionEnabled());
    // Each report travels on its own connection: compare them in any order.
    std::vector<std::string> sent = Sent("/packages/analytics");
    for (const char* want : {"collection on", "user_property country", "event App_First_Open"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), want), sent.end()) << want;
    // The user id itself is not known in advance, so only the prefix is compared, and it must
    // occur exactly once.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& s) { return s.starts_with("user_id "); }), 1);
    const devserver::DevRequest* first = Event("App_First_Open");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Field("parameter"), "DateTime");
    // The expected text is built from the saved first activity with the same formatter, so the
    // test does not depend on the day it runs.
    EXPECT_EQ(first->Field("value"), TzGoogleAnalytics::LongDate(TechMgr::Stats()->db()->dateTimeFirstActive));

    ga->LogIntParameterEvent("Level_Won", "level", 3);
    ga->SetCurrentScreen("Map", "LevelMenu");
    // Lets the two reports arrive before the server is queried.
    Settle();
    // The integer 3 arrives as the text "3", since the server's fields are compared as strings.
    EXPECT_EQ(Event("Level_Won")->Field("value"), "3");
    sent = Sent("/packages/analytics");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "screen Map"), sent.end());
}

// Sent at every start, dated with the first activity: the servers count it as written.
TEST_F(PackageWrappersTest, AppFirstOpenIsSentAtEveryStart) {
    std::string firstDate;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        // The second pass replaces the whole fixture to imitate a restart. The count of exactly
        // one below is per start: it would be two if the first start's requests were still listed.
        if (start > 1) {
            TearDown();
            SetUp();
        }
        Switch("TzGoogleAnalytics", true);
        Start();
        const devserver::DevRequest* sent = Event("App_First_Open");
        ASSERT_NE(sent, nullptr);
        const std::vector<std::string> sentAll = Sent("/packages/analytics");
        EXPECT_EQ(std::count(sentAll.begin(), sentAll.end(), "event App_First_Open"), 1);
        // The first pass only records the date; the second must send the same one.
        if (start == 1) firstDate = sent->Field("value");
        else EXPECT_EQ(sent->Field("value"), firstDate) << "the date of the first activity, not of this start";
    }
}

TEST_F(PackageWrappersTest, AnUnavailablePackageIsLoggedAndGetsNothing) {
    Switch("TzGoogleAnalytics", true);
    // Must be set before Start, because the dependency check runs during the start. Settings and
    // log capture therefore both come first.
    eng::Settings::Current().Set("packages.analytics.dependencyStatus", "UnavailableMissing");
    eng::LogCapture log;
    Start();
    TzGoogleAnalytics* ga = TechMgr::Googleanalytics();
    ga->LogEnabled(true);
    EXPECT_TRUE(log.Contains("[TzGoogleAnalytics] Could not resolve all dependencies: UnavailableMissing"));
    // These calls must be dropped by the wrapper. The empty request list at the end covers them as
    // well as the reports normally sent at start.
    ga->LogEmptyEvent("Backdoor_Test");
    ga->SetUserProperty("favorite_food", "vardune");
    Settle();
    EXPECT_TRUE(log.Contains("Dependency status is not available"));
    EXPECT_TRUE(server.Requests("/packages/analytics").empty());
}

TEST_F(PackageWrappersTest, CrashReportsGetTheSettingsObjectWithBothStartupComponents) {
    Switch("TzCrashlytics", true);
    Start();
    eng::GameObject* settings = TechMgr::Crashlytics()->gameObject()->Find("~CrashReportSettings");
    // ASSERT rather than EXPECT, since the pointer and the children's count are relied on right
    // after.
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->Children().size(), 2u);
    for (int stage : {1, 2}) {
        // Stages count from 1 and children from 0: stage 1 is looked for on Children()[0], stage 2
        // on Children()[1].
        auto found = settings->Children()[stage - 1]->GetComponents<eng::CrashReportStartup>();
        ASSERT_EQ(found.size(), 1u) << stage;
        EXPECT_EQ(found[0]->stage, stage);
    }
    EXPECT_TRUE(eng::CrashReportPackage::IsInitialized());
}

// No switch is set here: the social wrapper is on by default, as the first row of the switch test
// shows.
TEST_F(PackageWrappersTest, TheSocialSdkStartsWithTheSettingsAppIdOrNotAtAll) {
    eng::Settings::Current().Set("social.facebookAppId", "1234");
    Start();
    EXPECT_EQ(eng::SocialSdk::Current().appId, "1234");
    EXPECT_EQ(eng::SocialSdk::Current().locale, "en_US");
    EXPECT_EQ(eng::SocialSdk::Current().clientToken, "");
    EXPECT_FALSE(eng::SocialSdk::Current().logging);
    auto sent = server.Requests("/packages/social");
    // Stops the test if the count differs, as sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("app_id"), "1234");

    // The app id is taken up when the host starts, so the second case needs a new host and its
    // setting before Start.
    TearDown();
    SetUp();
    eng::Settings::Current().Set("social.facebookAppId", "");
    eng::LogCapture log;
    Start();
    EXPECT_FALSE(eng::SocialSdk::IsInitialized());
    EXPECT_TRUE(log.Contains("[TzFacebook] Init: no app id is set; the SDK stays down"));
}

TEST_F(PackageWrappersTest, TheirDebugSectionsReachThePackages) {
    for (const char* p : {"TzGoogleAnalytics", "TzCrashlytics", "TzFacebook"}) Switch(p, true);
    Start();
    // Drops the reports of the start itself, so that the exact lists compared below contain only
    // what the buttons caused.
    server.Reset();
    TzBackdoor* b = TechMgr::Backdoor();
    // The sections and buttons are looked up by their captions; Press returns whether it found and
    // ran one.
    b->BuildPanel();
    std::vector<std::string> titles = b->Titles();
    for (const char* t : {"[ TzGoogleAnalytics ]", "[ TzCrashlytics ]", "[ TzFacebook ]"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), t), titles.end()) << t;
    EXPECT_TRUE(b->Press("[ TzGoogleAnalytics ]", "Log Empty Event"));
    EXPECT_TRUE(b->Press("[ TzGoogleAnalytics ]", "Set user Property"));
    EXPECT_TRUE(b->Press("[ TzCrashlytics ]", "Test Crash"));
    EXPECT_TRUE(b->Press("[ TzFacebook ]", "Read Login"));
    EXPECT_TRUE(b->Press("[ TzFacebook ]", "Publish Login"));
    Settle();
    std::vector<std::string> sent = Sent("/packages/analytics");
    // Reports may arrive in any order, so both the analytics list and the logins are sorted before
    // they are compared with a fixed list.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"event Backdoor_Test", "user_property favorite_food"}));
    EXPECT_EQ(Sent("/packages/crash"), (std::vector<std::string>{"crash test crash"}));
    std::vector<std::string> logins;
    // Logins are told apart by their permissions field, which Sent does not include, so they are
    // gathered by hand.
    for (const auto& r : server.Requests("/packages/social")) logins.push_back(r.Field("permissions"));
    std::sort(logins.begin(), logins.end());
    EXPECT_EQ(logins, (std::vector<std::string>{"publish", "read"}));
}

TEST(TzGoogleAnalyticsDate, TheLongDateFormNamesDayAndMonth) {
    using namespace std::chrono;
    // At 23:00 the text must still name the same day; the second case covers a leap day at
    // midnight.
    EXPECT_EQ(TzGoogleAnalytics::LongDate(sys_days{year{2026} / 12 / 27} + hours{23}), "Sunday, December 27, 2026");
    EXPECT_EQ(TzGoogleAnalytics::LongDate(sys_days{year{2024} / 2 / 29}), "Thursday, February 29, 2024");
}

} // namespace
