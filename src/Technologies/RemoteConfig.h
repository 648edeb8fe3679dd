#pragma once
// The configuration the maker's server can change after release. Plain public
// fields with built-in defaults; stored and downloaded as XML whose element
// names are the field names (root <RemoteConfig>). List fields are texts such
// as "{4,0,3,60,2,100}".
#include "Technologies/ModelFields.h"

#include <string>
#include <vector>

class RemoteConfig {
public:
    static constexpr const char* TypeName = "RemoteConfig";
    static const ModelFieldTable<RemoteConfig>& Fields();

    RemoteConfig();

    int crossCellRate = 10;
    bool EnableTzCrossSell = true;
    bool IsNewIOSApp = true;
    std::string AdInterstitialShowLogic = "{4,0,3,60,2,100}";
    int FBPostStraightWinNum = 3;
    int FBPostAddUpLoseNum = 5;
    std::string iosLink;
    std::string FBPostURL_001, FBPostURL_002, FBPostURL_003, FBPostURL_004, FBPostURL_005, FBPostURL_006,
        FBPostURL_007, FBPostURL_008, FBPostURL_009;
    std::string FBTitleText_000 = "Like Us";
    std::string FBTitleText_001, FBTitleText_002, FBTitleText_003, FBTitleText_004, FBTitleText_005,
        FBTitleText_006, FBTitleText_007, FBTitleText_008, FBTitleText_009;
    std::string FBPostText_000 = "on FaceBook, please?";
    std::string FBPostText_001 = "Wanna know the story behind this cocktail & secret agent?";
    std::string FBPostText_002 = "Learn the secret recipe of this cocktail!";
    std::string FBPostText_003 = "Wanna know the story behind this cocktail & Rock Band?";
    std::string FBPostText_004 = "Wanna know the story behind this cocktail & Opera?";
    std::string FBPostText_005 = "Wanna know the story behind this cocktail & Bar manner?";
    std::string FBPostText_006 = "Wanna know the story behind this cocktail & Old Legend?";
    std::string FBPostText_007 = "Wanna know the story behind this cocktail & Hawaii?";
    std::string FBPostText_008 = "Wanna know the story behind this cocktail & Bartender?";
    std::string FBPostText_009 = "Wanna know the story behind this cocktail & Island culture?";
    std::string Sku;
    std::string ConfigSource = "local";
    int ConfigVersion = 0;
    std::string InReviewAppVersionsIOS;
    std::string InReviewAppVersionsAndroid;
    bool EnableTzAdIOS = true;
    bool EnableTzAdAndroid = true;
    int TzRemoteConfigRefreshRateInHours = 4;
    int TzCrossSellDownloadConfigOnlyAfterXHours = 4;
    std::string TzRateUsMode = "Non5Star";
    int TzRateUsMaxNumOfFeedbackPrompt = 1;
    int TzRateUsIncentCoins = 0;
    std::string TzRateUsShowInAppTimeMinuteList = "{8,16,24,32,40}";
    int TzFacebookRequestMeGapInHours = 4;
    bool TzAnalyticsEnable = true;
    std::string TzAnalyticsAndroidDisabledVersion = "{}";
    std::string TzAnalyticsIOSDisableVersion = "{}";
    int TzAnalyticsUploadIntervalInSeconds = 0;
    bool TzAnalyticsEnableSampling = true;
    float TzAnalyticsSamplingProbability = 100;
    bool MediationSdkStartEnable = false;

    /// The Android app version is one of the entries of `InReviewAppVersionsAndroid`
    /// (entry by entry: "{18.0}" does not hold 8.0).
    bool InReview() const;

    /// Longest downloaded title, post text or list text, and longest link, bytes.
    static constexpr size_t MaxTextBytes = 400;
    static constexpr size_t MaxLinkBytes = 4000;
    /// Longest refresh or request gap a download may set, hours (a year).
    static constexpr int MaxHours = 24 * 365;

    /// Holds what a download may set to sane sizes: texts and links cut (at a
    /// UTF-8 boundary), intervals, counts and rates clamped, a negative interval
    /// or count back to its default. One line per change goes to `changes`.
    void Limit(std::vector<std::string>& changes);

    /// The maker's page on the social network, the default of every FBPostURL_00k.
    static constexpr const char* DefaultSocialPage = "https://www.facebook.com/VarduneGames";
};
