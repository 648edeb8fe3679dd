#include "Technologies/TzKey.h"

#include "Technologies/TzKeyUtil.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>

namespace {

class TzKeyTest : public ::testing::Test {
protected:
    void SetUp() override { TzKey::ResetToDefaults(); }
    void TearDown() override {
        TzKey::ResetToDefaults();
        eng::Settings::Current() = m_savedSettings;
    }
    // Copied when the fixture is constructed, before the test body can change the settings, so
    // that TearDown can put them back.
    eng::Settings m_savedSettings = eng::Settings::Current();
};

TEST_F(TzKeyTest, DerivedValuesFollowTheProductIdentity) {
    EXPECT_EQ(TzKey::AndroidPackageName, "com.vardune.tamblo");
    EXPECT_EQ(TzKey::BundleID, "com.vardune.tamblo");
    // The scheme is the package name with its dots removed.
    EXPECT_EQ(TzKey::DeepLinkScheme, "comvardunetamblo");
    EXPECT_EQ(TzKey::DeepLinkSchemeIOS9Index, "comvardune0000");
    EXPECT_EQ(TzKey::AppShortNameOnDevice, "Quilbeck");
    EXPECT_EQ(TzKey::GooglePlayLinkForAndroidDevice, "market://details?id=com.vardune.tamblo");

    TzKey::IsDemo = true;
    TzKey::IsDevMode = true;
    // Setting the flags alone changes no name; the derived values follow only when they are
    // computed again.
    TzKey::ComputeDerived();
    EXPECT_EQ(TzKey::AndroidPackageName, "com.corvanta.tamblo");
    EXPECT_EQ(TzKey::BundleID, "com.corvanta.tamblo");
    EXPECT_EQ(TzKey::AppShortNameOnDevice, "tamblo");
}

TEST_F(TzKeyTest, TheReportShowsTheVersionsBeforeAndAfterThePlatformValues) {
    std::string before = TzKeyUtil::PrintTzKey();
    // Until SetPlatformValues runs, the report shows the default version 1.0 and build 1;
    // afterwards it shows 8.0 and 10.
    EXPECT_NE(before.find("AppVersion=[ 1.0 ]\nBuildNumber=[ 1 ]\n"), std::string::npos);
    TzKey::SetPlatformValues();
    std::string after = TzKeyUtil::PrintTzKey();
    // rfind with position 0 can match only at the very start, so this requires the report to begin
    // with these lines.
    EXPECT_EQ(after.rfind("[ Game Info ]\nSku=[ tamblo ]\nBundleId=[ com.vardune.tamblo ]\n", 0), 0u);
    EXPECT_NE(after.find("AppVersion=[ 8.0 ]\nBuildNumber=[ 10 ]\n"), std::string::npos);
    EXPECT_NE(after.find("\n\n[ App Info ]\nTechnology Package=[ TzEngine-v10.7.5 ]\n"), std::string::npos);
    EXPECT_TRUE(after.ends_with("GooglePlayLinkForAndroidDevice=[ market://details?id=com.vardune.tamblo ]\n\n"));
}

TEST_F(TzKeyTest, AnEmptyStoreIdPrintsNotYetSetAndLeavesTheLinksWithoutAnId) {
    TzKey::IOSAppID.clear();
    // NOT_YET_SET belongs to the printed report only. The links are built from the empty id itself
    // and so end in "id?mt=8".
    TzKey::ComputeDerived();
    std::string r = TzKeyUtil::PrintTzKey();
    EXPECT_NE(r.find("AppleAppId=[ NOT_YET_SET ]\n"), std::string::npos);
    EXPECT_TRUE(TzKey::ItunesLinkForWeb.ends_with("/us/app/id?mt=8"));
    EXPECT_TRUE(TzKey::ItunesLinkForIOSDevice.ends_with("/us/app/id?mt=8"));
}

TEST_F(TzKeyTest, BannerHeightByScreenHeight) {
    struct Row {
        int px;
        float height;
    };
    for (Row r : {Row{399, 32}, Row{400, 50}, Row{719, 50}, Row{720, 32}, Row{721, 90}})
        EXPECT_EQ(TzKey::TzAdBannerHeight(r.px), r.height) << r.px << " px";
}

TEST_F(TzKeyTest, SecretsComeFromTheSettingsAndNeverAppearInTheReport) {
    eng::Settings::Current().Set("keys.sdkApiKey", "SECRET-SDK");
    eng::Settings::Current().Set("keys.mediationSdkKey", "SECRET-MED");
    eng::Settings::Current().Set("keys.analyticsApiKey", "SECRET-ANA");
    eng::Settings::Current().Set("keys.geoipUserId", "SECRET-UID");
    eng::Settings::Current().Set("keys.geoipLicenseKey", "SECRET-LIC");
    eng::Settings::Current().Set("keys.backdoorTestPassword", "SECRET-PWD");
    eng::Settings::Current().Set("server.sdkApiPath", "http://127.0.0.1:8080/api/v4");
    // Needed for TzRemoteServerPath, a plain field that has to be filled from the settings; the
    // keys are read through functions.
    TzKey::SetPlatformValues();
    EXPECT_EQ(TzKey::TzServerApiKey(), "SECRET-SDK");
    EXPECT_EQ(TzKey::TzAdMediationSDKKey(), "SECRET-MED");
    EXPECT_EQ(TzKey::TzAnalyticsApiKey(), "SECRET-ANA");
    EXPECT_EQ(TzKey::TzGeoipUserID(), "SECRET-UID");
    EXPECT_EQ(TzKey::TzGeoipLicenseKey(), "SECRET-LIC");
    EXPECT_EQ(TzKey::BackdoorTestPassword(), "SECRET-PWD");
    EXPECT_EQ(TzKey::TzRemoteServerPath, "http://127.0.0.1:8080/api/v4");
    // The six test values share this prefix, so one search covers them all.
    EXPECT_EQ(TzKeyUtil::PrintTzKey().find("SECRET"), std::string::npos);

    // SetPlatformValues is not run again, yet the functions now return values of other lengths.
    // They therefore read the settings when called and have a fallback for a missing entry.
    eng::Settings::Current() = eng::Settings();
    EXPECT_EQ(TzKey::TzServerApiKey().size(), 96u);
    EXPECT_EQ(TzKey::TzAdMediationSDKKey().size(), 86u);
    EXPECT_EQ(TzKey::TzAnalyticsApiKey().size(), 32u);
    EXPECT_EQ(TzKey::TzGeoipUserID().size(), 6u);
    EXPECT_EQ(TzKey::TzGeoipLicenseKey().size(), 12u);
}

TEST_F(TzKeyTest, TheAdSwitchBeforeTheRemoteRecordIsAnErrorWithTheDefault) {
    eng::LogCapture log;
    // Reading too early does not stop the program: the caller gets true, and the log records the
    // wrong order.
    EXPECT_TRUE(TzKey::EnableTzAd());
    EXPECT_TRUE(log.Contains("EnableTzAd read before the remote configuration was loaded"));
}

} // namespace

TEST_F(TzKeyTest, PluginSwitchesComeFromTheSettingsAndKeepTheirDefaultOtherwise) {
    struct Row {
        const char* plugin;
        // Points at the static switch itself, so the same loop can read each one after
        // SetPlatformValues has run.
        bool* value;
        bool byDefault;
    } rows[] = {
        {"TzGoogleAnalytics", &TzKey::EnableTzGoogleAnalytics, false}, {"TzCrashlytics", &TzKey::EnableTzCrashlytics, false},
        {"TzFacebook", &TzKey::EnableTzFacebook, true},                {"TzCloudData", &TzKey::EnableTzCloudData, false},
        {"TzPromotion", &TzKey::EnableTzPromotion, false},             {"TzTuner", &TzKey::EnableTzTuner, false},
    };
    for (const Row& r : rows) {
        const std::string name = std::string("tech.enable.") + r.plugin;
        // Null stands for an entry that is not set. The text "yes" is not a boolean and must leave
        // the default, so TzTuner stays false and TzFacebook stays true.
        for (nlohmann::json given : {nlohmann::json(), nlohmann::json(true), nlohmann::json(false), nlohmann::json("yes")}) {
            // Both resets are needed in each round; otherwise a switch or setting from the round
            // before could pass for the default.
            TzKey::ResetToDefaults();
            eng::Settings::Current() = eng::Settings();
            if (!given.is_null()) eng::Settings::Current().Set(name, given);
            TzKey::SetPlatformValues();
            bool expected = given.is_boolean() ? given.get<bool>() : r.byDefault;
            EXPECT_EQ(*r.value, expected) << name << " = " << given.dump();
        }
    }
}
