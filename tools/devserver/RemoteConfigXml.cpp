/*
 * Builds the remote configuration document from a RemoteConfigDef and a set of fixed values. The
 * fields are first gathered as name and value pairs, and one loop at the end writes them all, so
 * escaping and the form of empty elements are decided in a single place. To serve another field,
 * add a pair to one of the lists.
 */
#include "devserver/RemoteConfigXml.h"

#include <utility>
#include <vector>

namespace devserver {

// Builds a new string, so the '&' of an inserted entity is not escaped again. Text that is already
// escaped does get escaped a second time.
std::string XmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string RemoteConfigXml(const RemoteConfigDef& def) {
    const std::string page = "https://www.example.com/tamblo";
    const std::string like = "Like this cocktail?";
    // A vector, not a map, so the elements appear in the order they are added here.
    std::vector<std::pair<std::string, std::string>> f = {
        {"crossCellRate", std::to_string(def.crossCellRate)},
        {"EnableTzCrossSell", "true"},
        {"IsNewIOSApp", def.isNewIOSApp ? "true" : "false"},
        {"AdInterstitialShowLogic", def.interstitialShowLogic},
        {"FBPostStraightWinNum", "3"},
        {"FBPostAddUpLoseNum", "5"},
        {"iosLink", ""},
    };
    // Gives the names FBPostURL_001 to FBPostURL_009. The fixed "_00" suits one digit only: 10
    // would become "_0010".
    for (int i = 1; i <= 9; ++i) f.emplace_back("FBPostURL_00" + std::to_string(i), page);
    // Number 000 has a text of its own, while 001 to 009 share one.
    f.emplace_back("FBTitleText_000", "Like Us");
    for (int i = 1; i <= 9; ++i) f.emplace_back("FBTitleText_00" + std::to_string(i), like);
    f.emplace_back("FBPostText_000", "on FaceBook, please?");
    const char* stories[] = {
        "Wanna know the story behind this cocktail & secret agent?",
        "Learn the secret recipe of this cocktail!",
        "Wanna know the story behind this cocktail & Rock Band?",
        "Wanna know the story behind this cocktail & Opera?",
        "Wanna know the story behind this cocktail & Bar manner?",
        "Wanna know the story behind this cocktail & Old Legend?",
        "Wanna know the story behind this cocktail & Hawaii?",
        "Wanna know the story behind this cocktail & Bartender?",
        "Wanna know the story behind this cocktail & Island culture?",
    };
    // Names count from 1 and the array from 0, so stories[0] goes to FBPostText_001. The loop
    // bound must match the nine entries.
    for (int i = 1; i <= 9; ++i) f.emplace_back("FBPostText_00" + std::to_string(i), stories[i - 1]);
    // List values are wrapped in braces: the app version "1.0" becomes "{1.0}", the same for both
    // platforms.
    const std::vector<std::pair<std::string, std::string>> rest = {
        {"Sku", def.sku},
        {"ConfigSource", def.source},
        {"ConfigVersion", std::to_string(def.version)},
        {"InReviewAppVersionsIOS", "{" + def.appVersion + "}"},
        {"InReviewAppVersionsAndroid", "{" + def.appVersion + "}"},
        {"EnableTzAdIOS", "true"},
        {"EnableTzAdAndroid", "true"},
        {"TzRemoteConfigRefreshRateInHours", "4"},
        {"TzCrossSellDownloadConfigOnlyAfterXHours", "4"},
        {"TzRateUsMode", def.rateUsMode},
        {"TzRateUsMaxNumOfFeedbackPrompt", "1"},
        {"TzRateUsIncentCoins", "0"},
        {"TzRateUsShowInAppTimeMinuteList", "{8,16,24,32,40}"},
        {"TzFacebookRequestMeGapInHours", "4"},
        {"TzAnalyticsEnable", "true"},
        {"TzAnalyticsAndroidDisabledVersion", "{}"},
        {"TzAnalyticsIOSDisableVersion", "{}"},
        {"TzAnalyticsUploadIntervalInSeconds", "0"},
        {"TzAnalyticsEnableSampling", "true"},
        {"TzAnalyticsSamplingProbability", "100"},
        {"MediationSdkStartEnable", "false"},
    };
    f.insert(f.end(), rest.begin(), rest.end());

    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RemoteConfig>\n";
    // Only values are escaped; names go out as they are and must be valid element names.
    for (const auto& [name, value] : f) {
        // An empty value, such as iosLink, becomes a self-closing element. An empty list "{}" is
        // not empty text and is written out in full.
        if (value.empty()) {
            xml += "  <" + name + " />\n";
        } else {
            xml += "  <" + name + ">" + XmlEscape(value) + "</" + name + ">\n";
        }
    }
    xml += "</RemoteConfig>\n";
    return xml;
}

} // namespace devserver
