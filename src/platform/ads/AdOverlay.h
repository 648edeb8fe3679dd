#pragma once
// The placeholder adverts the desktop stand-in draws over the game, built in
// code on an overlay canvas of their own above every game canvas:
// - an interstitial: a full-screen page with a card and a close button;
// - a rewarded video: the same page with a countdown ring in place of the
//   close button until the reward is earned;
// - a banner: a strip at the top or bottom edge.
// The page swallows every touch; "LEARN MORE" counts as leaving the app.
#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace eng {

class Image;
class Text;

enum class AdOverlayKind { Interstitial, Video, BannerTop, BannerBottom };

struct AdOverlayDef {
    AdOverlayKind kind = AdOverlayKind::Interstitial;
    /// shown in small print, as a test advert names its unit
    std::string unitId;
    /// banner strips: the screen's whole width instead of 320 x 50 dp
    bool smart = false;
    /// the close button
    std::function<void()> onClose;
    /// the advert's own button
    std::function<void()> onClickThrough;
};

class AdOverlay final : public Behaviour {
public:
    /// Canvas order of the placeholder page; above every game canvas.
    static constexpr int SortOrder = 30000;

    /// Builds the advert in the current world; null when there is none.
    static AdOverlay* Open(const AdOverlayDef& def);
    /// Removes the advert (at the end of the frame).
    void Close();

    /// The full-screen advert on screen now (the newest), or null.
    static AdOverlay* ShownPage();
    /// The page's close button: inactive while a video counts down.
    GameObject* CloseButton() const { return m_close; }
    /// Layout units that a shown banner takes at the bottom edge, 0 without
    /// one: what must stay clear for a line to be seen above it.
    static float BottomBannerHeight();

    /// The video's countdown, seconds left, read every frame.
    void SetCountdown(std::function<double()> secondsLeft) { m_secondsLeft = std::move(secondsLeft); }
    /// The reward is earned: the ring gives way to the close button.
    void CountdownDone();

    void Update() override;

private:
    void BuildPage();
    void BuildBanner();

    static constexpr float kBannerHeight = 160;

    AdOverlayDef m_def;
    bool m_closed = false;
    std::function<double()> m_secondsLeft;
    float m_countdownTotal = 0;
    GameObject* m_close = nullptr;
    GameObject* m_ring = nullptr;
    Image* m_ringFill = nullptr;
    Text* m_ringText = nullptr;
    Text* m_status = nullptr;
};

} // namespace eng
