/*
 * Fills in the defaults that come from TzKey or repeat over numbered fields, brings values from
 * outside back into range, and ties every field to its XML element name. Fields() is the table
 * through which an object is read and written; Limit() is for an object that a download has
 * filled. The constructor also matters after start-up, because Limit() builds a second, untouched
 * object and takes its replacement values from there. A text or number field therefore has up to
 * three places to keep in step: its declaration, its line in Limit() and its entry in Fields().
 */
#include "Technologies/RemoteConfig.h"

#include "Technologies/TzKey.h"
#include "Technologies/TzTechUtil.h"
#include "platform/text/OutsideText.h"

// The initialisers in the header have already run at this point, so the body fills fields they
// leave empty. FBTitleText_000 is not in the title loop and keeps its own "Like Us"; iosLink stays
// empty. The TzKey values are copied at this moment, so an object built before TzKey has its final
// values keeps the earlier ones.
RemoteConfig::RemoteConfig() {
    // The list holds pointers because strings placed in it would be copies, and the fields
    // themselves would stay empty.
    for (std::string* url : {&FBPostURL_001, &FBPostURL_002, &FBPostURL_003, &FBPostURL_004, &FBPostURL_005,
                             &FBPostURL_006, &FBPostURL_007, &FBPostURL_008, &FBPostURL_009})
        *url = DefaultSocialPage;
    for (std::string* title : {&FBTitleText_001, &FBTitleText_002, &FBTitleText_003, &FBTitleText_004,
                               &FBTitleText_005, &FBTitleText_006, &FBTitleText_007, &FBTitleText_008,
                               &FBTitleText_009})
        *title = "Like this cocktail?";
    Sku = TzKey::Sku;
    // Braces turn the version into a list with one entry: "8.0" becomes "{8.0}". InReview() looks
    // the running version up in the Android list, so an object that no download has changed names
    // its own version as being in review.
    InReviewAppVersionsIOS = "{" + TzKey::IOSAppVersion + "}";
    InReviewAppVersionsAndroid = "{" + TzKey::AndroidAppVersion + "}";
}

namespace {

// Win and loss streaks, prompt counts: far beyond any play, far below overflow.
constexpr int kMaxCount = 1000;
constexpr int kMaxCoins = 1000000;

// A text of exactly maxBytes is left alone. A longer one is cut at a character boundary, so the
// result can be slightly shorter than the limit: with a limit of 400 and a two-byte character in
// bytes 400 and 401, 399 bytes remain. The line added to `changes` names the limit, not the final
// length.
void CutText(const char* name, std::string& v, size_t maxBytes, std::vector<std::string>& changes) {
    if (v.size() <= maxBytes) return;
    // Has to come before the cut, while v still has its old size.
    changes.push_back(std::string(name) + " cut from " + std::to_string(v.size()) + " to " + std::to_string(maxBytes) +
                      " bytes");
    v = eng::CutUtf8(v, maxBytes);
}

// A negative value means "not set": the default. Above `hi` it is held at `hi`.
template <class T>
void ClampNumber(const char* name, T& v, T def, T hi, std::vector<std::string>& changes) {
    // The new value is worked out in a copy, so that the message can still show the one that came
    // in.
    T fixed = v;
    // The test is negated on purpose: with NaN both `v < 0` and `v > hi` are false, so a plain
    // range check would let it through. Zero counts as set and stays. The default is not compared
    // with `hi`, so it must lie within the range itself.
    if (!(v >= 0)) fixed = def; // also a float that is not a number
    else if (v > hi) fixed = hi;
    else return;
    changes.push_back(std::string(name) + " " + std::to_string(v) + " out of range, set to " + std::to_string(fixed));
    v = fixed;
}

} // namespace

// Works in place, first on the texts and then on the numbers; the switches and ConfigVersion are
// not touched. Lines are appended, so what the caller already has in `changes` is kept. A value
// within its limit adds no line, and since the defaults lie within the limits too, a second run on
// the same object reports nothing.
void RemoteConfig::Limit(std::vector<std::string>& changes) {
    // A freshly built object is the source of the defaults, so they do not have to be repeated
    // here and cannot drift from the header.
    const RemoteConfig d;
    using S = std::string RemoteConfig::*;
    // One row per text: the name for the report, the member to cut and its limit in bytes. A
    // pointer to member belongs to the class and not to one object, so the table can be static and
    // serve every call.
    struct Text { const char* name; S member; size_t max; };
    static const Text texts[] = {
        {"AdInterstitialShowLogic", &RemoteConfig::AdInterstitialShowLogic, MaxTextBytes},
        {"iosLink", &RemoteConfig::iosLink, MaxLinkBytes},
        {"FBPostURL_001", &RemoteConfig::FBPostURL_001, MaxLinkBytes},
        {"FBPostURL_002", &RemoteConfig::FBPostURL_002, MaxLinkBytes},
        {"FBPostURL_003", &RemoteConfig::FBPostURL_003, MaxLinkBytes},
        {"FBPostURL_004", &RemoteConfig::FBPostURL_004, MaxLinkBytes},
        {"FBPostURL_005", &RemoteConfig::FBPostURL_005, MaxLinkBytes},
        {"FBPostURL_006", &RemoteConfig::FBPostURL_006, MaxLinkBytes},
        {"FBPostURL_007", &RemoteConfig::FBPostURL_007, MaxLinkBytes},
        {"FBPostURL_008", &RemoteConfig::FBPostURL_008, MaxLinkBytes},
        {"FBPostURL_009", &RemoteConfig::FBPostURL_009, MaxLinkBytes},
        {"FBTitleText_000", &RemoteConfig::FBTitleText_000, MaxTextBytes},
        {"FBTitleText_001", &RemoteConfig::FBTitleText_001, MaxTextBytes},
        {"FBTitleText_002", &RemoteConfig::FBTitleText_002, MaxTextBytes},
        {"FBTitleText_003", &RemoteConfig::FBTitleText_003, MaxTextBytes},
        {"FBTitleText_004", &RemoteConfig::FBTitleText_004, MaxTextBytes},
        {"FBTitleText_005", &RemoteConfig::FBTitleText_005, MaxTextBytes},
        {"FBTitleText_006", &RemoteConfig::FBTitleText_006, MaxTextBytes},
        {"FBTitleText_007", &RemoteConfig::FBTitleText_007, MaxTextBytes},
        {"FBTitleText_008", &RemoteConfig::FBTitleText_008, MaxTextBytes},
        {"FBTitleText_009", &RemoteConfig::FBTitleText_009, MaxTextBytes},
        {"FBPostText_000", &RemoteConfig::FBPostText_000, MaxTextBytes},
        {"FBPostText_001", &RemoteConfig::FBPostText_001, MaxTextBytes},
        {"FBPostText_002", &RemoteConfig::FBPostText_002, MaxTextBytes},
        {"FBPostText_003", &RemoteConfig::FBPostText_003, MaxTextBytes},
        {"FBPostText_004", &RemoteConfig::FBPostText_004, MaxTextBytes},
        {"FBPostText_005", &RemoteConfig::FBPostText_005, MaxTextBytes},
        {"FBPostText_006", &RemoteConfig::FBPostText_006, MaxTextBytes},
        {"FBPostText_007", &RemoteConfig::FBPostText_007, MaxTextBytes},
        {"FBPostText_008", &RemoteConfig::FBPostText_008, MaxTextBytes},
        {"FBPostText_009", &RemoteConfig::FBPostText_009, MaxTextBytes},
        {"Sku", &RemoteConfig::Sku, MaxTextBytes},
        {"ConfigSource", &RemoteConfig::ConfigSource, MaxTextBytes},
        {"InReviewAppVersionsIOS", &RemoteConfig::InReviewAppVersionsIOS, MaxTextBytes},
        {"InReviewAppVersionsAndroid", &RemoteConfig::InReviewAppVersionsAndroid, MaxTextBytes},
        {"TzRateUsMode", &RemoteConfig::TzRateUsMode, MaxTextBytes},
        {"TzRateUsShowInAppTimeMinuteList", &RemoteConfig::TzRateUsShowInAppTimeMinuteList, MaxTextBytes},
        {"TzAnalyticsAndroidDisabledVersion", &RemoteConfig::TzAnalyticsAndroidDisabledVersion, MaxTextBytes},
        {"TzAnalyticsIOSDisableVersion", &RemoteConfig::TzAnalyticsIOSDisableVersion, MaxTextBytes},
    };
    // A text without a row in the table is not checked, so a new text field needs one.
    for (const Text& t : texts) CutText(t.name, this->*t.member, t.max, changes);

    // A downloaded -1 becomes the default 10, 250 becomes 100, and 0 stays 0.
    ClampNumber("crossCellRate", crossCellRate, d.crossCellRate, 100, changes);
    ClampNumber("FBPostStraightWinNum", FBPostStraightWinNum, d.FBPostStraightWinNum, kMaxCount, changes);
    ClampNumber("FBPostAddUpLoseNum", FBPostAddUpLoseNum, d.FBPostAddUpLoseNum, kMaxCount, changes);
    // MaxHours is 24 * 365 = 8760, so a gap of 10000 hours is held at 8760 and a negative one goes
    // back to 4.
    ClampNumber("TzRemoteConfigRefreshRateInHours", TzRemoteConfigRefreshRateInHours,
                d.TzRemoteConfigRefreshRateInHours, MaxHours, changes);
    ClampNumber("TzCrossSellDownloadConfigOnlyAfterXHours", TzCrossSellDownloadConfigOnlyAfterXHours,
                d.TzCrossSellDownloadConfigOnlyAfterXHours, MaxHours, changes);
    ClampNumber("TzRateUsMaxNumOfFeedbackPrompt", TzRateUsMaxNumOfFeedbackPrompt, d.TzRateUsMaxNumOfFeedbackPrompt,
                kMaxCount, changes);
    ClampNumber("TzRateUsIncentCoins", TzRateUsIncentCoins, d.TzRateUsIncentCoins, kMaxCoins, changes);
    ClampNumber("TzFacebookRequestMeGapInHours", TzFacebookRequestMeGapInHours, d.TzFacebookRequestMeGapInHours,
                MaxHours, changes);
    // The same year counted in seconds: 8760 * 3600 = 31,536,000, which still fits an int.
    ClampNumber("TzAnalyticsUploadIntervalInSeconds", TzAnalyticsUploadIntervalInSeconds,
                d.TzAnalyticsUploadIntervalInSeconds, MaxHours * 3600, changes);
    // The limit is written as a float because value, default and limit must all give the same T; a
    // plain 100 would not compile here.
    ClampNumber("TzAnalyticsSamplingProbability", TzAnalyticsSamplingProbability, d.TzAnalyticsSamplingProbability,
                100.0f, changes);
}

// Nothing is cached: the answer follows the list as it is now, so a download that replaces the
// list can change the result between two calls.
bool RemoteConfig::InReview() const {
    return TzTechUtil::VersionListContains(InReviewAppVersionsAndroid, TzKey::AndroidAppVersion);
}

// The names are those used in stored and downloaded XML, so renaming an entry cuts existing data
// off from its field. A field that is missing here is not carried by the table, whatever its
// declaration says.
const ModelFieldTable<RemoteConfig>& RemoteConfig::Fields() {
    using R = RemoteConfig;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The language runs this initialisation once, even when several threads arrive
    // together.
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
