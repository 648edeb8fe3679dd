#include "Technologies/RemoteConfig.h"

#include "Technologies/TzKey.h"
#include "Technologies/TzTechUtil.h"

RemoteConfig::RemoteConfig() {
    for (std::string* url : {&FBPostURL_001, &FBPostURL_002, &FBPostURL_003, &FBPostURL_004, &FBPostURL_005,
                             &FBPostURL_006, &FBPostURL_007, &FBPostURL_008, &FBPostURL_009})
        *url = DefaultSocialPage;
    for (std::string* title : {&FBTitleText_001, &FBTitleText_002, &FBTitleText_003, &FBTitleText_004,
                               &FBTitleText_005, &FBTitleText_006, &FBTitleText_007, &FBTitleText_008,
                               &FBTitleText_009})
        *title = "Like this cocktail?";
    Sku = TzKey::Sku;
    InReviewAppVersionsIOS = "{" + TzKey::IOSAppVersion + "}";
    InReviewAppVersionsAndroid = "{" + TzKey::AndroidAppVersion + "}";
}

bool RemoteConfig::InReview() const {
    return TzTechUtil::VersionListContains(InReviewAppVersionsAndroid, TzKey::AndroidAppVersion);
}

const ModelFieldTable<RemoteConfig>& RemoteConfig::Fields() {
    using R = RemoteConfig;
    static const auto t = ModelFieldTable<R>()
        .Add("crossCellRate", &R::crossCellRate)
        .Add("EnableTzCrossSell", &R::EnableTzCrossSell)
        .Add("IsNewIOSApp", &R::IsNewIOSApp)
        .Add("AdInterstitialShowLogic", &R::AdInterstitialShowLogic)
        .Add("FBPostStraightWinNum", &R::FBPostStraightWinNum)
        .Add("FBPostAddUpLoseNum", &R::FBPostAddUpLoseNum)
        .Add("iosLink", &R::iosLink)
        .Add("FBPostURL_001", &R::FBPostURL_001)
        .Add("FBPostURL_002", &R::FBPostURL_002)
        .Add("FBPostURL_003", &R::FBPostURL_003)
        .Add("FBPostURL_004", &R::FBPostURL_004)
        .Add("FBPostURL_005", &R::FBPostURL_005)
        .Add("FBPostURL_006", &R::FBPostURL_006)
        .Add("FBPostURL_007", &R::FBPostURL_007)
        .Add("FBPostURL_008", &R::FBPostURL_008)
        .Add("FBPostURL_009", &R::FBPostURL_009)
        .Add("FBTitleText_000", &R::FBTitleText_000)
        .Add("FBTitleText_001", &R::FBTitleText_001)
        .Add("FBTitleText_002", &R::FBTitleText_002)
        .Add("FBTitleText_003", &R::FBTitleText_003)
        .Add("FBTitleText_004", &R::FBTitleText_004)
        .Add("FBTitleText_005", &R::FBTitleText_005)
        .Add("FBTitleText_006", &R::FBTitleText_006)
        .Add("FBTitleText_007", &R::FBTitleText_007)
        .Add("FBTitleText_008", &R::FBTitleText_008)
        .Add("FBTitleText_009", &R::FBTitleText_009)
        .Add("FBPostText_000", &R::FBPostText_000)
        .Add("FBPostText_001", &R::FBPostText_001)
        .Add("FBPostText_002", &R::FBPostText_002)
        .Add("FBPostText_003", &R::FBPostText_003)
        .Add("FBPostText_004", &R::FBPostText_004)
        .Add("FBPostText_005", &R::FBPostText_005)
        .Add("FBPostText_006", &R::FBPostText_006)
        .Add("FBPostText_007", &R::FBPostText_007)
        .Add("FBPostText_008", &R::FBPostText_008)
        .Add("FBPostText_009", &R::FBPostText_009)
        .Add("Sku", &R::Sku)
        .Add("ConfigSource", &R::ConfigSource)
        .Add("ConfigVersion", &R::ConfigVersion)
        .Add("InReviewAppVersionsIOS", &R::InReviewAppVersionsIOS)
        .Add("InReviewAppVersionsAndroid", &R::InReviewAppVersionsAndroid)
        .Add("EnableTzAdIOS", &R::EnableTzAdIOS)
        .Add("EnableTzAdAndroid", &R::EnableTzAdAndroid)
        .Add("TzRemoteConfigRefreshRateInHours", &R::TzRemoteConfigRefreshRateInHours)
        .Add("TzCrossSellDownloadConfigOnlyAfterXHours", &R::TzCrossSellDownloadConfigOnlyAfterXHours)
        .Add("TzRateUsMode", &R::TzRateUsMode)
        .Add("TzRateUsMaxNumOfFeedbackPrompt", &R::TzRateUsMaxNumOfFeedbackPrompt)
        .Add("TzRateUsIncentCoins", &R::TzRateUsIncentCoins)
        .Add("TzRateUsShowInAppTimeMinuteList", &R::TzRateUsShowInAppTimeMinuteList)
        .Add("TzFacebookRequestMeGapInHours", &R::TzFacebookRequestMeGapInHours)
        .Add("TzAnalyticsEnable", &R::TzAnalyticsEnable)
        .Add("TzAnalyticsAndroidDisabledVersion", &R::TzAnalyticsAndroidDisabledVersion)
        .Add("TzAnalyticsIOSDisableVersion", &R::TzAnalyticsIOSDisableVersion)
        .Add("TzAnalyticsUploadIntervalInSeconds", &R::TzAnalyticsUploadIntervalInSeconds)
        .Add("TzAnalyticsEnableSampling", &R::TzAnalyticsEnableSampling)
        .Add("TzAnalyticsSamplingProbability", &R::TzAnalyticsSamplingProbability)
        .Add("MediationSdkStartEnable", &R::MediationSdkStartEnable);
    return t;
}
