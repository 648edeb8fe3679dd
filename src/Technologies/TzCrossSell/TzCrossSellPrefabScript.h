#pragma once
// The full-screen cross-promotion advert: a dimming layer, the picture that
// pops in, the picture itself as the open button (store page) and a close
// button. Hidden except while an advert is up. The picture's box follows the
// product's orientation: 640 x 1136 reference units in portrait (matched to
// the canvas height), 1136 x 640 in landscape (matched to its width).
// While it shows it covers the whole screen: its backdrop is opaque, and the
// ad banner, which would lie over the picture's foot, is put away until the
// view has closed (not brought back by a view torn down with the scene).
#include "platform/Math.h"
#include "platform/anim/Routine.h"
#include "platform/render/PixelImage.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <memory>

namespace eng {
class Button;
class Canvas;
} // namespace eng

class TzCrossSellPrefabScript final : public eng::Behaviour {
public:
    static constexpr const char* kShowAdRoutine = "ShowAdRoutine";
    static constexpr const char* kOpenRoutine = "OpenThenClose";
    static constexpr const char* kCloseRoutine = "CloseAnimation";
    /// The picture's scale when fully open.
    static constexpr float adImagefinalScale = 0.9f;

    // Set by the template.
    eng::Handle<eng::Canvas> canvas;
    eng::Handle<eng::GameObject> view;
    eng::Handle<eng::GameObject> darkenPanel;
    eng::Handle<eng::GameObject> adImage;
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Button> openBtn;
    /// From the first open press until the view has closed.
    bool isOpenClicked = false;

    void Awake() override;
    void Start() override;

    /// The picture becomes the advert's image.
    void SetAdImageSprite(std::shared_ptr<const eng::PixelImage> picture);
    /// Opens (again from scale 0 when already up).
    void ShowAd();
    /// The open button: store page, then close after 0.5 s.
    void OpenButtonClicked();
    /// The close button.
    void CloseButtonClicked();

    /// The canvas scaler's reference resolution and match (0 width, 1 height) for an orientation.
    static eng::Vec2 ReferenceResolution(bool portrait);
    static float MatchWidthOrHeight(bool portrait) { return portrait ? 1.f : 0.f; }
    /// The picture's box in layout units on a canvas of `canvasSize`.
    static eng::Vec2 AdImageSize(bool portrait, eng::Vec2 canvasSize);

private:
    eng::Routine ShowAdRoutine();
    eng::Routine OpenThenClose();
    eng::Routine CloseAnimation();
    /// Hides a shown banner, once; BringBannerBack() shows it again.
    void PutBannerAway();
    void BringBannerBack();

    bool m_bannerPutAway = false;
};
