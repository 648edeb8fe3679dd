#pragma once
// A full-screen advert for one unit id, loaded once and shown once. On the
// desktop it is a placeholder page with a close button; headless it closes
// itself after `ads.closeSeconds` of game time.
#include "platform/ads/AdObject.h"

namespace eng {

class InterstitialAd final : public AdObject {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);

    void LoadAd(const AdRequest& request) { StartLoad(request); }
    /// Does nothing unless loaded.
    void Show() { OpenFullScreen(AdOverlayKind::Interstitial); }
    /// Closes the shown advert as its close button does.
    void Close() { CloseFullScreen(); }

private:
    explicit InterstitialAd(std::string adUnitId) : AdObject("interstitial", std::move(adUnitId)) {}
    void OnOpened(int show) override;
};

} // namespace eng
