#pragma once
// What every ad of the stand-in shares: its unit id, its load, its events and,
// for the full-screen formats, the shown advert. Events pass the ad that
// raised them, so one set of handlers can serve several ads.
//
// Destroy() hides the ad and makes later calls do nothing, but a load already
// sent still reports, as a network's reply that is on its way would: whoever
// replaces an ad must check which ad an event comes from.
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSettings.h"
#include "platform/scene/Object.h"

#include <memory>
#include <string>

namespace eng {

class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    AdEvent<AdObject&> OnAdLoaded;
    AdEvent<AdObject&, const std::string&> OnAdFailedToLoad;
    AdEvent<AdObject&> OnAdOpening;
    AdEvent<AdObject&> OnAdClosed;
    AdEvent<AdObject&> OnAdLeavingApplication;

    bool IsLoaded() const { return m_loaded && !m_destroyed; }
    /// A shown full-screen advert holds the input (Input::Hold) until it closes.
    bool IsShowing() const { return m_showing; }
    /// A load was sent and has not reported yet.
    bool IsLoading() const { return m_loading && !m_destroyed; }
    bool IsDestroyed() const { return m_destroyed; }
    const std::string& AdUnitId() const { return m_unitId; }
    /// The request of the last load (its extras as sent).
    const AdRequest& LastRequest() const { return m_request; }
    int LoadCount() const { return m_loads; }
    /// "banner", "interstitial" or "video".
    const std::string& Format() const { return m_format; }

    void Destroy();

protected:
    AdObject(std::string format, std::string unitId) : m_unitId(std::move(unitId)), m_format(std::move(format)) {}

    /// Sends the request; Loaded or FailedToLoad follows after the set delay.
    void StartLoad(const AdRequest& request);
    /// Shows the full-screen advert; false when not loaded. A shown ad is used up.
    bool OpenFullScreen(AdOverlayKind kind);
    /// Ends the shown advert: the overlay goes and Closed is raised.
    void CloseFullScreen();
    /// Called by Destroy, after a shown advert has closed.
    virtual void OnDestroyed() {}
    /// Called when a load has filled, before Loaded is raised.
    virtual void OnFilled(const AdSettings&) {}
    /// Called once the advert is on screen (the video starts its countdown).
    virtual void OnOpened(int show) { (void)show; }

    /// Which show is on screen; bumps with every show so late timers can tell.
    int m_show = 0;
    std::string m_unitId;
    Handle<AdOverlay> m_overlay;

private:
    std::string m_format;
    AdRequest m_request;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_showing = false;
    bool m_destroyed = false;
    int m_loads = 0;
};

} // namespace eng
