/*
 * Checks the TechMgr host through its life: creating the plugins, initialising them as the
 * switches allow, forwarding pause and resume, filling the debug panel, and behaving as a
 * singleton. Most tests watch it through the onPluginCall hook, which receives the operation and
 * the plugin. The hook and any switches under test have to be set before StartHost, since the
 * plugins are initialised during that call. Creation, initialisation and pause each follow a
 * different order, and the tests pin all three.
 */
#include "Technologies/TechMgr.h"

#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzCloudData/TzCloudData.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "core/CoreComponents.h"
#include "core/TzRoot.h"
#include "platform/Log.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

class TechMgrTest : public testsupport::TechFixture {
protected:
    // Names of the plugins that got operation `op`, in call order and with repeats kept, so
    // comparing with a list checks the order and that no plugin was called twice.
    Names Calls(const std::string& op) const {
        Names out;
        for (const auto& [o, name] : m_calls)
            if (o == op) out.push_back(name);
        return out;
    }
    // Sets the fixture's hook. Called before StartHost it catches the Init calls; called
    // afterwards, the running host must be given the hook separately.
    void Record() {
        onPluginCall = [this](const char* op, BasePlugin& p) { m_calls.emplace_back(op, p.PluginName()); };
    }
    std::vector<std::pair<std::string, std::string>> m_calls;
};

// The order in which plugins are created and held in Plugins. Initialisation and pause have orders
// of their own, so don't derive those from this list.
const Names kListOrder = {"TzTuner",      "TzDatastore", "TzStats",        "TzRemote",    "TzAnalytics",
                          "TzGoogleAnalytics", "TzBackdoor", "TzNativeHelper", "TzAd",      "TzCrashlytics",
                          "TzCloudData",  "TzCrossSell", "TzGeoip",        "TzPromotion", "TzRateUs",
                          "TzFacebook"};

TEST_F(TechMgrTest, CreatesEveryPluginInListOrderAndInitialisesByTheDefaultSwitches) {
    Record();
    TechMgr* host = StartHost();

    Names children, plugins;
    for (eng::GameObject* c : host->gameObject()->Children()) children.push_back(c->name);
    for (BasePlugin* p : host->Plugins) plugins.push_back(p->PluginName());
    Names expectedObjects;
    for (const auto& n : kListOrder) expectedObjects.push_back("~" + n);
    EXPECT_EQ(host->gameObject()->name, "~TechMgr");
    EXPECT_EQ(children, expectedObjects);
    EXPECT_EQ(plugins, kListOrder);
    // Eleven of the sixteen start by default; TzTuner, TzGoogleAnalytics, TzCrashlytics,
    // TzCloudData and TzPromotion are created but not initialised. TzAnalytics is fifth in the
    // list yet starts after TzGeoip.
    EXPECT_EQ(Calls("Init"), (Names{"TzDatastore", "TzStats", "TzRemote", "TzBackdoor", "TzNativeHelper", "TzAd",
                                    "TzCrossSell", "TzGeoip", "TzAnalytics", "TzRateUs", "TzFacebook"}));
    EXPECT_TRUE(TechMgr::CloudData()->IsCorePlugin == false && TechMgr::Datastore()->IsCorePlugin);
    EXPECT_EQ(TzKey::AppVersion, "8.0");
}

TEST_F(TechMgrTest, WithAllTechOffOnlyTheCorePluginsStartButThePanelIsPrepared) {
    TzKey::EnableAllTech = false;
    bool mediationStarted = false;
    TechMgr::MediationSdkInitialiser = [&] { mediationStarted = true; };
    Record();
    StartHost();
    // The initialiser is static and its lambda refers to a local of this test, so it must be
    // cleared before the local goes out of scope.
    TechMgr::MediationSdkInitialiser = nullptr;

    EXPECT_EQ(Calls("Init"), (Names{"TzDatastore", "TzStats", "TzRemote", "TzBackdoor", "TzNativeHelper"}));
    EXPECT_FALSE(mediationStarted);
    EXPECT_EQ(TechMgr::Backdoor()->KnobPosition(), TzBackdoor::BackdoorKnobPosition::TopRight);
    EXPECT_EQ(TechMgr::Backdoor()->KnobTextColor(), (eng::Color{0, 0, 0, 1}));
    EXPECT_EQ(TechMgr::Backdoor()->onBackdoorAuthorizedDelegate.Count(), 2u);
}

TEST_F(TechMgrTest, LogSwitchesComeFromTheBuildConfigurationOneByOne) {
    TzKey::EnableTechLogs = true;
    std::vector<bool> laterSwitchAtStatsInit;
    // Samples two plugins at the moment TzStats is initialised: TzDatastore, which comes before
    // it, and TzRemote, which comes after.
    onPluginCall = [&](const char* op, BasePlugin& p) {
        if (std::string(op) == "Init" && std::string(p.PluginName()) == "TzStats")
            laterSwitchAtStatsInit = {TechMgr::Datastore()->LogEnabled(), TechMgr::Remote()->LogEnabled()};
    };
    StartHost();
    // True and false show that each plugin's switch is set at its own turn, not for all of them up
    // front.
    EXPECT_EQ(laterSwitchAtStatsInit, (std::vector<bool>{true, false}));
    // Once start-up is over the switch is on for every plugin, including those that were not
    // initialised.
    for (BasePlugin* p : Singleton<TechMgr>::Instance()->Plugins) EXPECT_TRUE(p->LogEnabled()) << p->PluginName();
}

TEST_F(TechMgrTest, APluginWhoseInitThrowsIsLoggedOnceAndStartUpGoesOn) {
    Record();
    // The recorder is copied because onPluginCall is replaced next. The new hook records before it
    // throws, so TzGeoip's failed Init still appears among the calls.
    auto record = onPluginCall;
    onPluginCall = [&](const char* op, BasePlugin& p) {
        record(op, p);
        if (std::string(op) == "Init" && std::string(p.PluginName()) == "TzGeoip") throw std::runtime_error("no network");
    };
    eng::LogCapture log;
    StartHost();

    int errors = 0;
    for (const auto& l : log.Lines())
        if (l.find("Exception caught(") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("Exception caught(TzGeoip): no network"));
    Names inits = Calls("Init");
    // These three come after TzGeoip in the initialisation order, so their presence shows that the
    // exception did not end the loop.
    EXPECT_EQ(Names(inits.end() - 3, inits.end()), (Names{"TzAnalytics", "TzRateUs", "TzFacebook"}));
    EXPECT_NE(TechMgr::Geoip(), nullptr);
}

TEST_F(TechMgrTest, PauseAndResumeAreForwardedInTheFixedOrderOncePerPlugin) {
    StartHost();
    Record();
    // The host is already running, so it is handed the recorder directly. Recording starts after
    // start-up, which leaves the Init calls out.
    Singleton<TechMgr>::Instance()->onPluginCall = onPluginCall;
    // All sixteen plugins are told, even those not initialised, such as TzTuner. TzStats comes
    // first and TzDatastore last.
    const Names expected = {"TzStats", "TzCloudData", "TzNativeHelper", "TzTuner", "TzRemote", "TzGoogleAnalytics",
                            "TzBackdoor", "TzAd", "TzCrashlytics", "TzCrossSell", "TzGeoip", "TzPromotion",
                            "TzRateUs", "TzFacebook", "TzAnalytics", "TzDatastore"};
    Singleton<TechMgr>::Instance()->OnApplicationPause(true);
    // Resume goes through the static entry point and pause through the instance, so both routes
    // must give the same order.
    TechMgr::NotifyApplicationPause(false);
    EXPECT_EQ(Calls("Pause"), expected);
    EXPECT_EQ(Calls("Resume"), expected);
}

TEST_F(TechMgrTest, DebugSectionsFollowTheGameSectionInListOrderAndSkipSwitchedOffPlugins) {
    StartHost();
    TzBackdoor* b = TechMgr::Backdoor();
    b->BuildPanel();
    // Building a second time must replace the sections; if it appended, each title would appear
    // twice below.
    b->BuildPanel();
    EXPECT_EQ(b->Titles(), (Names{"[ GameMgr ]", "[ TzDatastore ]", "[ TzStats ]", "[ TzRemoteConfig ]", "[ TzAnalytics ]",
                                  "[ TzBackdoor ]", "[ TzNativeHelper ]", "[ TzAd ]", "[ TzCrossSell ]",
                                  "[ TzGeoip ]", "[ TzRateUs ]", "[ TzFacebook ]"}));
    EXPECT_TRUE(b->Press("[ TzDatastore ]", "Enable/Disable Logs"));
    EXPECT_EQ(b->Status(), "Datastore Log Enabled = True");
}

TEST_F(TechMgrTest, AStoredRemoteRecordWithAdsOffKeepsTheAdPluginDown) {
    RemoteConfig off;
    off.EnableTzAdAndroid = false;
    // Written before the host starts. TzRemote is initialised ahead of TzAd, so the stored switch
    // is in force when TzAd's turn comes.
    ASSERT_TRUE(eng::Files::WriteText(TzRemote::ConfigFile, ModelToXml(off).Write(true)));
    Record();
    StartHost();
    Names inits = Calls("Init");
    EXPECT_EQ(std::count(inits.begin(), inits.end(), "TzAd"), 0);
    EXPECT_FALSE(TzKey::EnableTzAd());
}

TEST_F(TechMgrTest, TheRootStartsTheHostAndThenTheGameManager) {
    eng::ComponentRegistry registry;
    RegisterCoreComponents(registry);
    EXPECT_TRUE(registry.Has("TzRoot"));
    EXPECT_TRUE(registry.Has("GameMgr"));

    int gameInitsSeenByDatastore = -1;
    onPluginCall = nullptr;
    // Adding TzRoot is the whole start-up here, without StartHost: the host and the game manager
    // must both come from it.
    m_world->CreateObject("GameRoot")->AddComponent<TzRoot>();
    ASSERT_NE(TechMgr::Datastore(), nullptr);
    gameInitsSeenByDatastore = Singleton<GameMgr>::Instance()->InitCount();
    EXPECT_EQ(gameInitsSeenByDatastore, 1);
    EXPECT_EQ(Singleton<TechMgr>::Instance()->Plugins.size(), 16u);
}

TEST_F(TechMgrTest, SingletonAnswersTheSameInstanceAndNothingAfterItsDestruction) {
    TechMgr* a = Singleton<TechMgr>::Instance();
    EXPECT_EQ(Singleton<TechMgr>::Instance(), a);
    // Counted before the destruction, so that the last check can tell a lookup that returns null
    // from one that quietly creates a new host.
    size_t objects = m_world->ObjectCount();
    m_world->Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(Singleton<TechMgr>::Instance(), nullptr);
    EXPECT_EQ(m_world->ObjectCount(), objects - 1);
}

TEST_F(TechMgrTest, TwoHostsInTheSceneLogTheSingletonErrorAndTheFirstServes) {
    TechMgr* first = m_world->CreateObject("A")->AddComponent<TechMgr>();
    m_world->CreateObject("B")->AddComponent<TechMgr>();
    // Capturing starts once both hosts exist, so the message found below was logged by the
    // Instance lookup, not when the components were added.
    eng::LogCapture log;
    EXPECT_EQ(Singleton<TechMgr>::Instance(), first);
    EXPECT_TRUE(log.Contains("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                             "Reopenning the scene might fix it."));
}

} // namespace
