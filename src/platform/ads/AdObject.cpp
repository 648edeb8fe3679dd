#include "platform/ads/AdObject.h"

#include "platform/Log.h"
#include "platform/ads/AdSdk.h"

namespace eng {

void AdObject::Destroy() {
    if (m_destroyed) return;
    if (m_showing) CloseFullScreen();
    m_destroyed = true;
    m_loaded = false;
    OnDestroyed();
}

void AdObject::StartLoad(const AdRequest& request) {
    if (m_destroyed) return;
    m_request = request;
    m_loaded = false;
    ++m_loads;
    AdSettings s = AdSettings::For(m_format);
    std::shared_ptr<AdObject> self = shared_from_this();
    AdSdk::After(static_cast<float>(s.loadDelayMs) / 1000.f, [self, s] {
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
    const int show = ++m_show;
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
    m_showing = false;
    if (AdOverlay* o = m_overlay.Get()) o->Close();
    m_overlay = {};
    OnAdClosed.Raise(*this);
}

} // namespace eng
