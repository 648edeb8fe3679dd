/*
 * Adds a timed close to the full-screen ad for runs in which nobody can press the button.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/AdSdk.h"

namespace eng {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::OnOpened(int show) {
    if (AdSdk::Interactive()) return;
    std::shared_ptr<AdObject> self = shared_from_this();
    // self keeps the ad alive for the raw this; show stops an old timer from closing a later
    // advert.
    AdSdk::After(AdSettings::For(Format()).closeSeconds, [this, self, show] {
        if (m_show == show) CloseFullScreen();
    });
}

} // namespace eng
