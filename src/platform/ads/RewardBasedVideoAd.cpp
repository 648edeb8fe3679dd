/*
 * Runs the rewarded video on top of the full-screen ad. Once opened, it feeds the overlay's
 * countdown and queues the reward for its end; the reward step then queues the close in headless
 * runs.
 */
#include "platform/ads/RewardBasedVideoAd.h"

#include "platform/Time.h"
#include "platform/ads/AdSdk.h"

namespace eng {
namespace {
std::shared_ptr<RewardBasedVideoAd> s_instance;
}

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    if (!s_instance) s_instance = std::shared_ptr<RewardBasedVideoAd>(new RewardBasedVideoAd());
    return *s_instance;
}

void RewardBasedVideoAd::ResetInstance() { s_instance.reset(); }

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    m_unitId = adUnitId;
    StartLoad(request);
}

double RewardBasedVideoAd::CountdownLeft() const {
    // An early close leaves m_countingDown set, so IsShowing has to be checked as well.
    if (!IsShowing() || !m_countingDown) return 0;
    double left = m_countdownEnd - Time::time();
    return left > 0 ? left : 0;
}

void RewardBasedVideoAd::OnOpened(int show) {
    AdSettings s = AdSettings::For(Format());
    m_countingDown = true;
    m_countdownEnd = Time::time() + s.videoSeconds;
    if (AdOverlay* o = m_overlay.Get()) o->SetCountdown([this] { return CountdownLeft(); });
    std::shared_ptr<AdObject> self = shared_from_this();
    // The settings are captured by value, so a change during the video does not alter its reward
    // or its closing delay.
    AdSdk::After(s.videoSeconds, [this, self, show, s] {
        if (m_show != show || !IsShowing()) return;
        m_countingDown = false;
        if (AdOverlay* o = m_overlay.Get()) o->CountdownDone();
        AdReward reward{.type = s.rewardType, .amount = s.rewardAmount};
        for (int i = 0; i < s.rewardEvents; ++i) OnAdRewarded.Raise(*this, reward);
        if (!AdSdk::Interactive())
            AdSdk::After(s.closeSeconds, [this, self, show] {
                // No IsShowing check is needed, as CloseFullScreen returns when nothing is shown.
                if (m_show == show) CloseFullScreen();
            });
    });
}

} // namespace eng
