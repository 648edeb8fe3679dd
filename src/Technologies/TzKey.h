#pragma once
// The build-time configuration of the service layer. Every member is static and
// set once on first use; SetPlatformValues (the host's first start-up step) takes
// the platform's version and build number and the server hosts from the settings.
// Secrets (server keys, the mediation key, the geo-IP credentials, the debug
// test password) are never held here: each is read from eng::Settings on use
// ("keys.*"), and none may be logged.
#include <string>

enum class TzAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct TzAdSize {
    int width = 0;  ///< density-independent pixels
    int height = 0; ///< density-independent pixels
};

class TzKey {
public:
    // Build mode and master switches
    static bool IsDemo;
    static bool IsDevMode;
    static int GameFps;
    static bool IsPortrait;
    static bool EnableAllTech;
    static bool EnableTechLogs;

    // Product identity and versions
    static std::string Sku;
    static std::string AppShortNameOnDevice;
    static std::string IOSBundleID;
    static std::string AppStoreTitle;
    static std::string ProjectVersionCode;
    static int GameDBClassVersionNum;
    static std::string IOSAppVersion;
    static int IOSBuildNumber;
    static std::string IOSAppID;
    static int IOSDeepLinkSchemeIndex;
    static std::string AndroidAppVersion;
    static int AndroidBuildNumber;
    static std::string AppVersion;
    static int BuildNumber;

    // SDK server
    static std::string TzServerApiPath;
    static std::string TzRemoteSku;
    static std::string TzRemoteServerPath;
    /// Sent as the header "api_key" ("keys.sdkApiKey"). Never log it.
    static std::string TzServerApiKey();

    // Plugin switches
    static bool TzDatastoreSaveAsXml;
    static bool EnableTzDatastoreCountLog;
    static bool EnableTzTuner;
    static bool EnableTzAnalytics;
    static bool EnableTzGeoip;
    static bool EnableTzFacebook;
    static bool EnableTzCrashlytics;
    static bool EnableTzCrossSell;
    static bool EnableTzRateUs;
    static bool EnableTzPromotion;
    static bool EnableTzCloudData;
    static bool EnableTzGoogleAnalytics;
    /// The ad switch: `EnableTzAdAndroid` of the current remote record, read on every call.
    static bool EnableTzAd();

    // Telemetry, geo-IP and social network
    static std::string TzAnalyticsUrl;
    static std::string TzGeoipUrl;
    static std::string FacebookAppID;
    static std::string FacebookAppNamespace;
    /// Header "X-Vardune-API-Key" ("keys.analyticsApiKey"). Never log it.
    static std::string TzAnalyticsApiKey();
    /// Basic-authorisation user and password of the geo-IP query
    /// ("keys.geoipUserId", "keys.geoipLicenseKey"). Never log them.
    static std::string TzGeoipUserID();
    static std::string TzGeoipLicenseKey();

    // Ads
    static bool TzAdEnabledSmartBanner;
    static std::string TzAdIOSAdmobBannerID, TzAdIOSAdmobInterstitialID, TzAdIOSAdmobVideoID;
    static std::string TzAdAndroidAdmobBannerID, TzAdAndroidAdmobInterstitialID, TzAdAndroidAdmobVideoID;
    static TzAdPosition TzAdBannerPosition;
    static TzAdSize TzAdNativeSize;
    static TzAdPosition TzAdNativePosition;
    /// The ad-mediation SDK key ("keys.mediationSdkKey"); empty keeps the SDK off. Never log it.
    static std::string TzAdMediationSDKKey();
    /// Banner height for a screen height in pixels: 90 above 720, 50 from 400 up to (not with) 720,
    /// else 32 (below 400, and exactly 720). Nothing lays out by it: the ad overlay has its own.
    static float TzAdBannerHeight(int screenHeightPx);

    // Debug panel
    /// The editor test password of the debug panel ("keys.backdoorTestPassword"). Never log it.
    static std::string BackdoorTestPassword();

    // Cross-promotion and rating prompt
    static std::string TzCrossSellPriorityKey;
    static std::string TzRateUsAskTitleIncent, TzRateUsAskMessageIncent, TzRateUsThankTitleIncent,
        TzRateUsThankMessageIncent;
    static std::string TzRateUsAskTitleNonIncent, TzRateUsAskMessageNonIncent, TzRateUsThankTitleNonIncent,
        TzRateUsThankMessageNonIncent;
    static std::string TzRateUsAskTitleNon5Star, TzRateUsAskMessageNon5Star, TzRateUsThankTitleNon5Star,
        TzRateUsThankMessageNon5Star;

    // Derived values, computed from the values above
    static std::string AndroidPackageName;
    static std::string BundleID;
    static std::string DeepLinkScheme;
    static std::string DeepLinkSchemeIOS9Index;
    static std::string ItunesLinkForWeb;
    static std::string ItunesLinkForIOSDevice;
    static std::string GooglePlayLinkForWeb;
    static std::string GooglePlayLinkForAndroidDevice;
    static std::string plendorSHA1Key;
    static std::string varduneproductionSHA1Key;

    /// "server.sdkBase" was plain http to another host: the SDK server is offline.
    static bool SdkBaseRefused;

    /// AppVersion and BuildNumber take the platform values; server addresses
    /// take "server.sdkBase" (or "server.sdkApiPath"), "server.analyticsUrl"
    /// and "server.geoipUrl"; unset means offline. The social app id and
    /// namespace take "social.facebookAppId", "social.facebookAppNamespace"; the
    /// switches of the plugins that are off by default "tech.enable.<class name>".
    static void SetPlatformValues();
    /// Sets every value back to its build default and recomputes the derived ones (tests).
    static void ResetToDefaults();
    /// Recomputes the derived values from the current plain values.
    static void ComputeDerived();
};
