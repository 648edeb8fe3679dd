#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

eng::Vec2 TzCrossSellPrefabScript::ReferenceResolution(bool portrait) {
    return portrait ? eng::Vec2{640, 1136} : eng::Vec2{1136, 640};
}

// Portrait on a 1080 x 2272 canvas: k = 2272 / 1136 = 2, so the box is 1280 x 2272. The box fills
// the matched side exactly and may overrun the other.
eng::Vec2 TzCrossSellPrefabScript::AdImageSize(bool portrait, eng::Vec2 canvasSize) {
    const eng::Vec2 ref = ReferenceResolution(portrait);
    // The scaler's factor: canvas height over reference height when matching
    // height, canvas width over reference width when matching width.
    const float k = MatchWidthOrHeight(portrait) >= 1 ? canvasSize.y / ref.y : canvasSize.x / ref.x;
    return ref * k;
}

void TzCrossSellPrefabScript::Awake() {
    if (eng::GameObject* v = view.Get()) v->SetActive(false);
    else eng::Log::Error("[TzCrossSell] the advert view has no view root");
    const eng::EventSystem* events = eng::EventSystem::Current();
    if (!events || &events->world() != gameObject()->world())
        eng::Log::Error("[TzCrossSell] the scene has no UI event system: add one, or nobody can press the advert's "
                        "buttons");
    if (eng::Button* b = closeBtn.Get()) b->onClick.AddListener([this] { CloseButtonClicked(); });
    if (eng::Button* b = openBtn.Get()) b->onClick.AddListener([this] { OpenButtonClicked(); });
}

void TzCrossSellPrefabScript::Start() {
    eng::GameObject* image = adImage.Get();
    auto* rect = image ? image->GetComponent<eng::RectTransform>() : nullptr;
    if (rect) rect->sizeDelta = AdImageSize(TzKey::IsPortrait, eng::Screen::CanvasSize());
}

void TzCrossSellPrefabScript::SetAdImageSprite(std::shared_ptr<const eng::PixelImage> picture) {
    eng::GameObject* image = adImage.Get();
    if (auto* im = image ? image->GetComponent<eng::Image>() : nullptr) im->picture = std::move(picture);
}

void TzCrossSellPrefabScript::ShowAd() {
    isOpenClicked = false;
    // Whatever state it is in, the opening starts over.
    StopRoutine(kOpenRoutine);
    StopRoutine(kCloseRoutine);
    StartRoutine(kShowAdRoutine, ShowAdRoutine());
}

eng::Routine TzCrossSellPrefabScript::ShowAdRoutine() {
    eng::GameObject* image = adImage.Get();
    if (image) {
        // A tween still running from an earlier show or close would go on changing the scale after
        // this reset.
        eng::Tween::Kill(image);
        image->transform.localScale = {0, 0, 1};
    }
    if (eng::GameObject* v = view.Get()) v->SetActive(true);
    if (eng::GameObject* d = darkenPanel.Get()) d->SetActive(true);
    co_await eng::WaitSeconds(0.3f);
    // Looked up again because the object may have gone during the wait.
    if ((image = adImage.Get()))
        eng::Tween::Scale(image, eng::Vec3{adImagefinalScale, adImagefinalScale, 1},
                          {.duration = 0.5f, .ease = eng::Ease::OutBounce});
}

// Further presses are ignored until CloseAnimation finishes or ShowAd starts over, so one advert
// reports one open.
void TzCrossSellPrefabScript::OpenButtonClicked() {
    if (isOpenClicked) return;
    isOpenClicked = true;
    if (TzCrossSell* plugin = TechMgr::CrossSell()) plugin->TickButtonClicked();
    StartRoutine(kOpenRoutine, OpenThenClose());
}

// The half second outlasts the 0.3 s delay in ShowAdRoutine, so the pop-in has begun before the
// close kills its tween.
eng::Routine TzCrossSellPrefabScript::OpenThenClose() {
    co_await eng::WaitSeconds(0.5f);
    StartRoutine(CloseAnimation());
}

void TzCrossSellPrefabScript::CloseButtonClicked() {
    if (TzCrossSell* plugin = TechMgr::CrossSell()) plugin->CrossButtonClicked();
    // Without this, a close within the first 0.3 s would be followed by the pop-in tween.
    StopRoutine(kShowAdRoutine);
    StartRoutine(CloseAnimation());
}

eng::Routine TzCrossSellPrefabScript::CloseAnimation() {
    if (eng::GameObject* d = darkenPanel.Get()) d->SetActive(false);
    if (eng::GameObject* image = adImage.Get()) {
        eng::Tween::Kill(image);
        eng::Tween::Scale(image, eng::Vec3{0, 0, 1}, {.duration = 0.2f, .ease = eng::Ease::InSine});
    }
    // Matches the 0.2 s shrink, so the view is hidden only when the picture has reached scale 0.
    co_await eng::WaitSeconds(0.2f);
    isOpenClicked = false;
    if (eng::GameObject* v = view.Get()) v->SetActive(false);
}
