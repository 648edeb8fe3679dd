#pragma once
// The SDK's one shared rewarded video. Shown, it plays a countdown of
// `ads.videoSeconds` (game time), raises the reward as the countdown ends
// (`ads.rewardEvents` times, as a mediation adapter may), and then waits for
// its close button, or closes itself headless after `ads.closeSeconds`.
// Closed before the countdown ends, it gives no reward.
#include "platform/ads/AdObject.h"

namespace eng {

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardBasedVideoAd final : public AdObject {
public:
    /// The shared object (made on first use).
    static RewardBasedVideoAd& Instance();
    /// Forgets the shared object's handlers and state (tests).
    static void ResetInstance();

    AdEvent<AdObject&, const AdReward&> OnAdRewarded;

    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    /// Does nothing unless loaded.
    void Show() { OpenFullScreen(AdOverlayKind::Video); }
    /// Closes the shown video as its close button does.
    void Close() { CloseFullScreen(); }
    /// Seconds of countdown left on the shown video; 0 when none runs.
    double CountdownLeft() const;
    /// The class name of the mediation adapter that served the loaded or shown
    /// video; empty before the first fill.
    const std::string& MediationAdapterClassName() const { return m_adapter; }

private:
    RewardBasedVideoAd() : AdObject("video", "") {}
    void OnFilled(const AdSettings& s) override { m_adapter = s.adapterClassName; }
    void OnOpened(int show) override;

    std::string m_adapter;
    double m_countdownEnd = 0;
    bool m_countingDown = false;
};

} // namespace eng
