/*
 * Runs the life of one ad from load to close. StartLoad queues a timed report on the SDK clock, a
 * fill sets m_loaded, and OpenFullScreen spends that fill, takes the input and raises OnAdOpening
 * on a later SDK step. Closing gives the input back before OnAdClosed is raised, so handlers run
 * with the game in control again. The counters m_loads and m_show let queued calls tell whether
 * they belong to the newest load or show.
 */
#include "platform/ads/AdObject.h"

#include "platform/Log.h"
#include "platform/ads/AdSdk.h"
#include "platform/input/Input.h"

namespace eng {

AdObject::~AdObject() { Input::Release(this); }

void AdObject::Destroy() {
    if (m_destroyed) return;
    // A Closed handler may drop the last owner of this ad (a new load replacing it).
    std::shared_ptr<AdObject> keep = weak_from_this().lock();
    if (m_showing) CloseFullScreen();
    if (m_destroyed) return; // destroyed again by a Closed handler
    m_destroyed = true;
    m_loaded = false;
    OnDestroyed();
}

void AdObject::StartLoad(const AdRequest& request) {
    if (m_destroyed) return;
    m_request = request;
    m_loaded = false;
    m_loading = true;
    const int load = ++m_loads;
    AdSettings s = AdSettings::For(m_format);
    std::shared_ptr<AdObject> self = shared_from_this();
    AdSdk::After(static_cast<float>(s.loadDelayMs) / 1000.f, [self, s, load] {
        // With loads 1 and 2 in flight, the report of 1 finds m_loads at 2 and leaves the loading
        // state to 2.
        if (self->m_loads == load) self->m_loading = false;
        std::string error = s.LoadError();
        if (!error.empty()) {
            Log::Info("[Ads] " + self->m_format + " failed to load: " + error);
            self->OnAdFailedToLoad.Raise(*self, error);
            return;
        }
        if (!self->m_destroyed) {
            self->m_loaded = true;
            self->OnFilled(s);
        }
        self->OnAdLoaded.Raise(*self);
    });
}

bool AdObject::OpenFullScreen(AdOverlayKind kind) {
    if (!IsLoaded() || m_showing) return false;
    m_loaded = false;
    m_showing = true;
    // The advert takes every touch and key until it closes.
    Input::Hold(this);
    const int show = ++m_show;
    // Weak, because the overlay keeps a copy of these callbacks and must not keep the ad itself
    // alive.
    std::weak_ptr<AdObject> weak = weak_from_this();
    m_overlay = AdOverlay::Open(AdOverlayDef{
        .kind = kind,
        .unitId = m_unitId,
        .onClose = [weak] { if (auto s = weak.lock()) s->CloseFullScreen(); },
        .onClickThrough = [weak] { if (auto s = weak.lock()) s->OnAdLeavingApplication.Raise(*s); },
    });
    std::shared_ptr<AdObject> self = shared_from_this();
    AdSdk::After(0, [self, show] {
        if (self->m_show != show || !self->m_showing) return;
        self->OnAdOpening.Raise(*self);
        self->OnOpened(show);
    });
    return true;
}

void AdObject::CloseFullScreen() {
    if (!m_showing) return;
    std::shared_ptr<AdObject> keep = weak_from_this().lock();
    // Cleared before the event, so a handler that closes or destroys the ad again returns at the
    // check above instead of raising OnAdClosed twice.
    m_showing = false;
    Input::Release(this);
    if (AdOverlay* o = m_overlay.Get()) o->Close();
    m_overlay = {};
    OnAdClosed.Raise(*this);
}

} // namespace eng
