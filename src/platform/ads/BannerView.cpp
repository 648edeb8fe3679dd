/*
 * Keeps the strip on screen in step with two conditions, shown and loaded. Show, Hide, a fill and
 * Destroy all end in Redraw, so showing before the load has finished also works.
 */
#include "platform/ads/BannerView.h"

namespace eng {

std::shared_ptr<BannerView> BannerView::Create(const BannerViewDef& def) {
    return std::shared_ptr<BannerView>(new BannerView(def));
}

BannerView::~BannerView() {
    if (AdOverlay* o = m_strip.Get()) o->Close();
}

void BannerView::Show() {
    if (IsDestroyed()) return;
    m_shown = true;
    Redraw();
}

void BannerView::Hide() {
    m_shown = false;
    Redraw();
}

void BannerView::Redraw() {
    bool visible = m_shown && IsLoaded();
    AdOverlay* strip = m_strip.Get();
    if (!visible) {
        if (strip) strip->Close();
        m_strip = {};
        return;
    }
    // A refill of a banner that is already up keeps its strip.
    if (strip) return;
    // The remaining positions, Center included, use the bottom strip.
    bool top = m_def.position == AdPosition::Top || m_def.position == AdPosition::TopLeft ||
               m_def.position == AdPosition::TopRight;
    m_strip = AdOverlay::Open(AdOverlayDef{
        .kind = top ? AdOverlayKind::BannerTop : AdOverlayKind::BannerBottom,
        .unitId = m_unitId,
        .smart = m_def.size == AdSize::SmartBanner,
    });
}

} // namespace eng
