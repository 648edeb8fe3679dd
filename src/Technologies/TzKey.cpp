/*
 * Holds the settings that the plugins read as static members, in three layers. ResetToDefaults,
 * run by a static initialiser, assigns the built-in values and ends with ComputeDerived, which
 * builds the package name, deep links and store links from them. SetPlatformValues then lays the
 * Android version and the values from eng::Settings over the defaults. The service keys are
 * functions that ask the settings at each call, and EnableTzAd follows the remote configuration.
 */
#include "Technologies/TzKey.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "Technologies/TzTechUtil.h"
#include "platform/Log.h"
#include "platform/storage/Settings.h"
#include "platform/web/Web.h"

#include <utility>

namespace {
// Store hosts used in the links of the report.
constexpr const char* kIosStoreHost = "apps.apple.com";
// Both hosts are compile-time constants, so they are ready when the static initialiser builds the
// links.
constexpr const char* kAndroidStoreHost = "play.google.com";
} // namespace

// The definitions without a value are zero or empty until ResetToDefaults fills them. A new member
// needs its definition here and its default there, or it stays zero or empty.
bool TzKey::IsDemo;
bool TzKey::IsDevMode;
int TzKey::GameFps;
bool TzKey::IsPortrait;
bool TzKey::EnableAllTech;
bool TzKey::EnableTechLogs;
std::string TzKey::Sku;
std::string TzKey::AppShortNameOnDevice;
std::string TzKey::IOSBundleID;
std::string TzKey::AppStoreTitle;
std::string TzKey::ProjectVersionCode;
int TzKey::GameDBClassVersionNum;
std::string TzKey::IOSAppVersion;
int TzKey::IOSBuildNumber;
std::string TzKey::IOSAppID;
int TzKey::IOSDeepLinkSchemeIndex;
std::string TzKey::AndroidAppVersion;
int TzKey::AndroidBuildNumber;
std::string TzKey::AppVersion;
int TzKey::BuildNumber;
std::string TzKey::TzServerApiPath;
std::string TzKey::TzRemoteSku;
std::string TzKey::TzRemoteServerPath;
// True when a configured SDK base was turned down. The base is empty in that case and also when
// none was configured, so only this flag tells the two apart.
bool TzKey::SdkBaseRefused = false;
bool TzKey::TzDatastoreSaveAsXml;
bool TzKey::EnableTzDatastoreCountLog;
bool TzKey::EnableTzTuner;
bool TzKey::EnableTzAnalytics;
bool TzKey::EnableTzGeoip;
bool TzKey::EnableTzFacebook;
bool TzKey::EnableTzCrashlytics;
bool TzKey::EnableTzCrossSell;
bool TzKey::EnableTzRateUs;
bool TzKey::EnableTzPromotion;
bool TzKey::EnableTzCloudData;
bool TzKey::EnableTzGoogleAnalytics;
std::string TzKey::TzAnalyticsUrl;
std::string TzKey::TzGeoipUrl;
std::string TzKey::FacebookAppID;
std::string TzKey::FacebookAppNamespace;
bool TzKey::TzAdEnabledSmartBanner;
std::string TzKey::TzAdIOSAdmobBannerID, TzKey::TzAdIOSAdmobInterstitialID, TzKey::TzAdIOSAdmobVideoID;
std::string TzKey::TzAdAndroidAdmobBannerID, TzKey::TzAdAndroidAdmobInterstitialID, TzKey::TzAdAndroidAdmobVideoID;
TzAdPosition TzKey::TzAdBannerPosition;
TzAdSize TzKey::TzAdNativeSize;
TzAdPosition TzKey::TzAdNativePosition;
std::string TzKey::TzCrossSellPriorityKey;
std::string TzKey::TzRateUsAskTitleIncent, TzKey::TzRateUsAskMessageIncent, TzKey::TzRateUsThankTitleIncent,
    TzKey::TzRateUsThankMessageIncent;
std::string TzKey::TzRateUsAskTitleNonIncent, TzKey::TzRateUsAskMessageNonIncent, TzKey::TzRateUsThankTitleNonIncent,
    TzKey::TzRateUsThankMessageNonIncent;
std::string TzKey::TzRateUsAskTitleNon5Star, TzKey::TzRateUsAskMessageNon5Star, TzKey::TzRateUsThankTitleNon5Star,
    TzKey::TzRateUsThankMessageNon5Star;
// The members from here to GooglePlayLinkForAndroidDevice are results of ComputeDerived; a value
// assigned to one by hand is lost at its next run.
std::string TzKey::AndroidPackageName;
std::string TzKey::BundleID;
std::string TzKey::DeepLinkScheme;
std::string TzKey::DeepLinkSchemeIOS9Index;
std::string TzKey::ItunesLinkForWeb;
std::string TzKey::ItunesLinkForIOSDevice;
std::string TzKey::GooglePlayLinkForWeb;
std::string TzKey::GooglePlayLinkForAndroidDevice;
std::string TzKey::plendorSHA1Key;
std::string TzKey::varduneproductionSHA1Key;

namespace {
// The static initialiser: every value set once, before any use.
const bool s_initialised = [] {
    // Static objects of one source file are initialised in the order they are defined, so this has
    // to stay below the members. Placed above them, it would assign to strings not yet
    // constructed. The order between source files is not fixed: a static initialiser elsewhere
    // cannot count on these values.
    TzKey::ResetToDefaults();
    return true;
}();
} // namespace

// Can be called again at any time to return to the built-in values. That also undoes what
// SetPlatformValues read from the settings, so SetPlatformValues has to run again afterwards.
void TzKey::ResetToDefaults() {
    (void)s_initialised;
    IsDemo = false;
    IsDevMode = false;
    GameFps = 60;
    IsPortrait = true;
    EnableAllTech = true;
    EnableTechLogs = false;

    Sku = "tamblo";
    AppStoreTitle = "Quilbeck";
    AppShortNameOnDevice = IsDevMode ? Sku : AppStoreTitle;
    IOSBundleID = "com.vardune.tamblo";
    ProjectVersionCode = "u4";
    GameDBClassVersionNum = 1;
    IOSAppVersion = "10.0";
    IOSBuildNumber = 10;
    IOSAppID = "1459216473";
    IOSDeepLinkSchemeIndex = 0;
    AndroidAppVersion = "8.0";
    AndroidBuildNumber = 10;
    // These two hold only until SetPlatformValues copies in the Android pair, "8.0" and 10.
    AppVersion = "1.0";
    BuildNumber = 1;

    // The server addresses set here last only until SetPlatformValues, which replaces them even if
    // the settings name none.
    TzServerApiPath = "https://sdk.vardune.example/api/v4";
    SdkBaseRefused = false;
    // A copy of Sku, as is TzCrossSellPriorityKey below. ComputeDerived does not renew either, so
    // a Sku changed later has to be copied to both by hand.
    TzRemoteSku = Sku;
    TzRemoteServerPath = TzServerApiPath;

    TzDatastoreSaveAsXml = false;
    EnableTzDatastoreCountLog = false;
    EnableTzTuner = false;
    EnableTzAnalytics = true;
    EnableTzGeoip = true;
    EnableTzFacebook = true;
    EnableTzCrashlytics = false;
    EnableTzCrossSell = true;
    EnableTzRateUs = true;
    EnableTzPromotion = false;
    EnableTzCloudData = false;
    // Off unless "tech.enable.TzGoogleAnalytics" is set to true, which SetPlatformValues reads.
    EnableTzGoogleAnalytics = false;

    TzAnalyticsUrl = "https://analytics.vardune.example";
    TzGeoipUrl = "https://geoip.vardune.example/geoip/v2.1/country/me";
    FacebookAppID = "318402716593041";
    FacebookAppNamespace = "comvardunetamblo";

    TzAdEnabledSmartBanner = false;
    TzAdIOSAdmobBannerID = "ca-app-pub-0000000000000000/1000000001";
    TzAdIOSAdmobInterstitialID = "ca-app-pub-0000000000000000/1000000002";
    TzAdIOSAdmobVideoID = "ca-app-pub-0000000000000000/1000000003";
    TzAdAndroidAdmobBannerID = "ca-app-pub-0000000000000000/2000000001";
    TzAdAndroidAdmobInterstitialID = "ca-app-pub-0000000000000000/2000000002";
    TzAdAndroidAdmobVideoID = "ca-app-pub-0000000000000000/2000000003";
    TzAdBannerPosition = TzAdPosition::Bottom;
    TzAdNativeSize = TzAdSize{.width = 300, .height = 100};
    TzAdNativePosition = TzAdPosition::Bottom;

    TzCrossSellPriorityKey = Sku;
    TzRateUsAskTitleIncent = "One Time Offer";
    TzRateUsAskMessageIncent = "Rate Us 5★ and get {0} FREE coins instantly!\n\nOffer limited to this prompt only";
    TzRateUsThankTitleIncent = "{0} Free Coins";
    TzRateUsThankMessageIncent = "Thank you for your kind rating! We have added {0} free coins for you.";
    TzRateUsAskTitleNonIncent = "Love This Game?";
    TzRateUsAskMessageNonIncent = "Rate us 5★, please?  :)";
    TzRateUsThankTitleNonIncent = "Greatly Appreciated!";
    TzRateUsThankMessageNonIncent = "Thank you for your kind rating!";
    TzRateUsAskTitleNon5Star = "Love This Game?";
    TzRateUsAskMessageNon5Star = "Rate us, please?  :)";
    TzRateUsThankTitleNon5Star = "Greatly Appreciated!";
    TzRateUsThankMessageNon5Star = "Thank you for your kind rating!";

    plendorSHA1Key = "3A:1F:9C:42:0B:7E:D5:61:AC:28:93:E4:5B:07:CF:16:88:D2:4A:E9";
    varduneproductionSHA1Key = "B4:62:0D:F1:37:9A:C8:05:E2:7B:44:1C:D9:86:3F:A0:5E:12:C7:6B";
    // Has to come last, as it reads Sku, AppStoreTitle, IOSAppID, IOSDeepLinkSchemeIndex and the
    // two mode flags assigned above.
    ComputeDerived();
}

// Reads only the base values and its own earlier results, so it can be repeated after a change to
// Sku, IsDemo, IsDevMode or IOSAppID to bring the names and links into line.
void TzKey::ComputeDerived() {
    AppShortNameOnDevice = IsDevMode ? Sku : AppStoreTitle;
    // IsDemo changes the prefix here, and through BundleID the two Google Play links as well. The
    // deep link schemes and IOSBundleID stay the same in a demo.
    AndroidPackageName = (IsDemo ? "com.corvanta." : "com.vardune.") + Sku;
    // Set before the Google Play links, which are built from it; in the other order they would
    // carry the previous id.
    BundleID = AndroidPackageName;
    DeepLinkScheme = "comvardune" + Sku;
    // Built from the index and not from Sku, with the index padded to four places.
    DeepLinkSchemeIOS9Index = "comvardune" + TzTechUtil::PadZero(IOSDeepLinkSchemeIndex, 4);
    ItunesLinkForWeb = std::string("https://") + kIosStoreHost + "/us/app/id" + IOSAppID + "?mt=8";
    ItunesLinkForIOSDevice = std::string("itms-apps://") + kIosStoreHost + "/us/app/id" + IOSAppID + "?mt=8";
    GooglePlayLinkForWeb = std::string("https://") + kAndroidStoreHost + "/store/apps/details?id=" + BundleID;
    GooglePlayLinkForAndroidDevice = "market://details?id=" + BundleID;
}

// Needs the settings to be loaded and the defaults to be in place, since some of those serve as
// fallbacks. It does not run ComputeDerived, and nothing it assigns feeds a derived value.
void TzKey::SetPlatformValues() {
    AppVersion = AndroidAppVersion;
    BuildNumber = AndroidBuildNumber;
    const eng::Settings& s = eng::Settings::Current();
    // The SDK server's base is "server.sdkBase" (empty: offline); "server.sdkApiPath" is its older name.
    std::string sdk = s.GetString("server.sdkBase", s.GetString("server.sdkApiPath"));
    // Every request to the SDK server carries the SDK key: a base anybody on
    // the way could read (plain http to another host) leaves the game offline.
    SdkBaseRefused = sdk.find("://") != std::string::npos && !eng::Web::MayCarrySecrets(sdk);
    // Only a base with "://" can be refused: plain http to another host is, while a text without a
    // scheme is kept as it stands.
    if (SdkBaseRefused) {
        eng::Log::Warning("[TzKey] server.sdkBase " + eng::Web::LogName(sdk) +
                          " is refused: the SDK key goes only over https, or plain http to the loopback; the SDK "
                          "server stays offline");
        // An empty base is what the rest of the code takes as offline. Clearing it here, before
        // the two assignments below, keeps the refused address out of both.
        sdk.clear();
    }
    TzServerApiPath = sdk;
    // The remote configuration uses the same server as the SDK calls, so a refused base takes both
    // offline.
    TzRemoteServerPath = sdk;
    // Unset means offline, as for the SDK server: no request leaves for a made-up host.
    TzAnalyticsUrl = s.GetString("server.analyticsUrl");
    // Taken without a check here; TzGeoip::GetCountry makes its own test before it sends the
    // credentials.
    TzGeoipUrl = s.GetString("server.geoipUrl");
    // The fallback is the member's present value, so an unset key keeps the built-in id. The
    // namespace and the plugin switches below work the same way, and a switch can also be turned
    // off by its key.
    FacebookAppID = s.GetString("social.facebookAppId", FacebookAppID);
    FacebookAppNamespace = s.GetString("social.facebookAppNamespace", FacebookAppNamespace);
    // The plugins that are off by default can be switched on by "tech.enable.<class>".
    for (auto [name, value] : {std::pair{"TzGoogleAnalytics", &EnableTzGoogleAnalytics},
                               std::pair{"TzCrashlytics", &EnableTzCrashlytics}, std::pair{"TzFacebook", &EnableTzFacebook},
                               std::pair{"TzCloudData", &EnableTzCloudData}, std::pair{"TzPromotion", &EnableTzPromotion},
                               std::pair{"TzTuner", &EnableTzTuner}})
        *value = s.GetBool(std::string("tech.enable.") + name, *value);
}

// Read from the settings at each call and not held in a member, so ResetToDefaults has no effect
// on it. The key functions that follow do the same.
std::string TzKey::TzServerApiKey() {
    return eng::Settings::Current().GetString(
        "keys.sdkApiKey", "devShlKug5niuZhpKai2ppkTtzFif1brsOisRks2tkuDpcRvy3lfeXqrEis9wjtAujTwm3lifOmcFez8ondNflCoy1kupPaa");
}
std::string TzKey::TzAnalyticsApiKey() {
    return eng::Settings::Current().GetString("keys.analyticsApiKey", "devAnalyticsKey0devAnalyticsKey0");
}
// User id and licence key form one pair: GetCountry sends them together as basic authorisation, so
// they should be configured together.
std::string TzKey::TzGeoipUserID() { return eng::Settings::Current().GetString("keys.geoipUserId", "000000"); }
std::string TzKey::TzGeoipLicenseKey() {
    return eng::Settings::Current().GetString("keys.geoipLicenseKey", "devLicense00");
}
std::string TzKey::TzAdMediationSDKKey() {
    return eng::Settings::Current().GetString(
        "keys.mediationSdkKey",
        "devMediationKey0devMediationKey0devMediationKey0devMediationKey0devMediationKey0devMed");
}
std::string TzKey::BackdoorTestPassword() {
    return eng::Settings::Current().GetString("keys.backdoorTestPassword", "tamblo-dev");
}

// Not a plain member like the other switches, because its value comes from the remote
// configuration and can differ once that is loaded. Each earlier call logs an error, so callers
// should wait for HasConfig.
bool TzKey::EnableTzAd() {
    TzRemote* remote = TechMgr::Remote();
    if (!remote || !remote->HasConfig()) {
        eng::Log::Error("[TzKey] EnableTzAd read before the remote configuration was loaded; using the built-in default");
        // A default-constructed RemoteConfig supplies the value, which keeps the built-in default
        // in one place.
        return RemoteConfig().EnableTzAdAndroid;
    }
    return remote->Config().EnableTzAdAndroid;
}

// The height goes by steps and is not scaled: a screen of 1280 px gives 90, one of 500 px gives 50
// and one of 320 px gives 32. The lower bound of the middle step is included, so 400 px gives 50.
float TzKey::TzAdBannerHeight(int screenHeightPx) {
    if (screenHeightPx > 720) return 90;
    // Exactly 720 px takes the small banner, as below 400.
    if (screenHeightPx >= 400 && screenHeightPx < 720) return 50;
    return 32;
}
