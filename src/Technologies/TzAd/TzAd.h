#pragma once
// The ad plugin: one banner view, one interstitial at a time and the SDK's
// shared rewarded video, each request carrying the content rating. The SDK's
// per-ad events come back through one set of handlers that match the sender
// against each format's ad, so events of a replaced interstitial are dropped.
// A rewarded video's reward reaches the game at the end of the frame in which
// the SDK reported it, and at most once per shown video, whatever the
// mediation adapter reports.
#include "Technologies/BasePlugin.h"
#include "Technologies/TzMulticast.h"
#include "platform/ads/AdRequest.h"
#include "platform/anim/Routine.h"

#include <memory>
#include <string>

namespace eng {
class AdObject;
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
struct AdReward;
} // namespace eng

class TzAd final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzAd";
    using TzAdDelegate = TzMulticast<>;
    using TzAdDelegateFail = TzMulticast<std::string>;
    using TzAdDelegateReward = TzMulticast<std::string, double>;

    /// The rating extra's key on every request.
    static constexpr const char* RatingExtraKey = "max_ad_content_rating";
    /// Part of the class name of the social network's audience-network mediation adapter.
    static constexpr const char* AudienceNetworkAdapterClassName = "FacebookAdapter";

    /// Takes the build-time ad unit ids of the platform from TzKey.
    TzAd();
    ~TzAd() override;

    eng::AdRequest request;
    /// "G", "PG", "T" or "MA"; empty until Init.
    std::string max_ad_content_ratingString;
    std::string TzAdBannerUnitId, TzAdInterstitialUnitId, TzAdVideoUnitId;

    std::shared_ptr<eng::BannerView> bannerView;
    std::string bannerAdUnitId;
    TzAdDelegate OnBannerLoaded;
    TzAdDelegateFail OnBannerFailedToLoad;
    TzAdDelegate OnBannerOpening;
    TzAdDelegate OnBannerClosed;
    TzAdDelegate OnBannerLeavingApplication;

    std::shared_ptr<eng::InterstitialAd> interstitial;
    std::string interstitialAdUnitId;
    TzAdDelegate OnInterstitialLoaded;
    TzAdDelegateFail OnInterstitialFailedToLoad;
    TzAdDelegate OnInterstitialOpening;
    TzAdDelegate OnInterstitialClosed;
    TzAdDelegate OnInterstitialLeavingApplication;

    /// The SDK's shared object, taken at the first LoadVideo.
    eng::RewardBasedVideoAd* videoAd = nullptr;
    std::string videoAdUnitId;
    TzAdDelegate OnVideoLoaded;
    TzAdDelegateFail OnVideoFailedToLoad;
    TzAdDelegate OnVideoOpening;
    TzAdDelegate OnVideoClosed;
    TzAdDelegate OnVideoLeavingApplication;
    TzAdDelegateReward OnVideoRewarded;

    /// The ids in use; an empty one first takes the build-time id of its format.
    const std::string& BannerAdUnitId();
    void BannerAdUnitId(std::string id) { bannerAdUnitId = std::move(id); }
    const std::string& InterstitialAdUnitId();
    void InterstitialAdUnitId(std::string id) { interstitialAdUnitId = std::move(id); }
    const std::string& VideoAdUnitId();
    void VideoAdUnitId(std::string id) { videoAdUnitId = std::move(id); }

    /// Under the switches, not in the editor: mediation adapters (when no
    /// mediation key is set), the banner view, the rating "MA".
    void Init() override;
    /// Stored for later requests.
    void SetAdsContentRating(std::string rating) { max_ad_content_ratingString = std::move(rating); }
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    /// Replaces a loaded interstitial, or one that failed, and loads a new
    /// one; while one is on screen or loading it only logs.
    void LoadInterstitial();
    bool HasInterstitial() const;
    void ShowInterstitial();
    /// Loads the shared rewarded video; works whatever the switches say.
    void LoadVideo();
    /// Logs "Video = null" while no video object exists.
    bool HasVideo() const;
    void ShowVideo();

    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under (banner and interstitial).
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    void BannerInit();
    eng::AdRequest BuildRequest() const;
    void Attach(eng::AdObject& ad);
    void _OnAdLoaded(eng::AdObject& sender);
    void _OnAdFailedToLoad(eng::AdObject& sender, const std::string& message);
    void _OnAdOpening(eng::AdObject& sender);
    void _OnAdClosed(eng::AdObject& sender);
    void _OnAdLeavingApplication(eng::AdObject& sender);
    void _OnAdRewarded(eng::AdObject& sender, const eng::AdReward& reward);
    eng::Routine WaitAFrameOnVideoRewarded(std::string type, double amount, int show);
    /// Hands a reward to the game unless this show already gave one.
    void DeliverReward(const std::string& type, double amount, int show, const char* how);
    void _AddCallback();
    void _RemoveCallback();

    bool m_isInit = false;
    /// Counts shown videos; a reward belongs to the show it was earned in.
    int m_videoShow = 0;
    int m_rewardedShow = 0;
    /// Keeps the handlers of ad objects alive no longer than the plugin.
    std::shared_ptr<TzAd*> m_alive;
};
