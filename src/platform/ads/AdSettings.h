#pragma once
// How the desktop stand-in of the ad network behaves, read from the settings
// at each load and show so a test can script every path:
//   ads.fill            false: every load fails with "No fill"
//   ads.failLoad        true: every load fails with "Network Error"
//   ads.failMessage     replaces the failure message
//   ads.loadDelayMs     game-time milliseconds until a load reports (500)
//   ads.videoSeconds    the rewarded video's countdown, seconds (5)
//   ads.closeSeconds    headless: a shown advert closes itself this long after
//                       it opened (after the countdown for a video), seconds (1)
//   ads.rewardType, ads.rewardAmount   the reward ("coins", 1)
//   ads.rewardEvents    reward events the adapter raises per shown video (1)
//   ads.adapterClassName  the mediation adapter that serves rewarded videos
// fill, failLoad, failMessage and loadDelayMs can be set per format too
// ("ads.video.fill", "ads.interstitial.loadDelayMs", "ads.banner.failLoad").
#include <string>
#include <string_view>

namespace eng {

struct AdSettings {
    bool fill = true;
    bool failLoad = false;
    std::string failMessage;
    int loadDelayMs = 500;
    float videoSeconds = 5;
    float closeSeconds = 1;
    std::string rewardType = "coins";
    double rewardAmount = 1;
    int rewardEvents = 1;
    std::string adapterClassName = "com.google.ads.mediation.admob.AdMobAdapter";

    /// The current settings for one format ("banner", "interstitial", "video").
    static AdSettings For(std::string_view format);
    /// The failure a load reports; empty when it fills.
    std::string LoadError() const;
};

} // namespace eng
