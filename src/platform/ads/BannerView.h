#pragma once
// A banner strip for one unit id at an edge or corner of the screen, hidden
// until shown. On the desktop a shown, loaded banner is a placeholder strip
// drawn over the game.
#include "platform/ads/AdObject.h"

namespace eng {

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct BannerViewDef {
    /// the network's unit id
    std::string adUnitId;
    /// Banner: 320 x 50 dp; SmartBanner: the screen's width
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
};

class BannerView final : public AdObject {
public:
    static std::shared_ptr<BannerView> Create(const BannerViewDef& def);
    ~BannerView() override;

    /// Loads a new banner; a shown view shows it once it has loaded.
    void LoadAd(const AdRequest& request) { StartLoad(request); }
    void Show();
    void Hide();
    bool IsShown() const { return m_shown; }
    AdSize Size() const { return m_def.size; }
    AdPosition Position() const { return m_def.position; }

private:
    explicit BannerView(const BannerViewDef& def) : AdObject("banner", def.adUnitId), m_def(def) {}
    void OnFilled(const AdSettings&) override { Redraw(); }
    void OnDestroyed() override { Hide(); }
    void Redraw();

    BannerViewDef m_def;
    bool m_shown = false;
    Handle<AdOverlay> m_strip;
};

} // namespace eng
