/*
 * Plays a scripted imitation of a store's rating screen, in an Android or an iOS variant, and then
 * leads the player to the store. Each start stops whatever is running, puts the objects back to
 * their starting places and launches a named layout routine that moves things by tweens and paces
 * itself with waits. That routine hands over to the action panel, whose countdown or buttons end
 * in OpenStore or a replay. Scene objects are reached through handles and tested for null, so a
 * missing one skips its own step and the script goes on.
 */
#include "Technologies/TzRateUs/TzRateUsTutorialController.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzRateUs/TzRateUs.h"
#include "platform/Log.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using eng::Ease;
using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

namespace {

// Routines are started and stopped by these names. StopRun has to list each of them, or a routine
// left out would survive a replay.
constexpr const char* kLayoutScript = "LayoutScript";
constexpr const char* kActionPanel = "ShowActionPanel";
constexpr const char* kRedirect = "RedirectText";
constexpr float kPressSeconds = 0.35f;
// Local y of the raised finger; 0 is the pressed position.
constexpr float kLiftedY = -68;

void Show(GameObject* o, bool on = true) {
    if (o) o->SetActive(on);
}

// Objects with a RectTransform are placed by anchored position, others by local position with
// their z kept. AnchoredOf makes the same distinction, so a place written here reads back in the
// same terms.
void Place(GameObject* o, Vec2 anchored) {
    if (!o) return;
    if (auto* rt = o->GetComponent<eng::RectTransform>()) rt->SetAnchoredPosition(anchored);
    else o->transform.localPosition = {anchored.x, anchored.y, o->transform.localPosition.z};
}

Vec2 AnchoredOf(GameObject* o) {
    if (!o) return {};
    if (auto* rt = o->GetComponent<eng::RectTransform>()) return rt->AnchoredPosition();
    return o->transform.localPosition.xy();
}

void SlideY(GameObject* o, float y, float seconds) {
    if (o) eng::Tween::LocalMoveY(o, y, {.duration = seconds, .ease = Ease::InOutSine});
}

// The dots cycle through one, two and three: steps 0 to 4 give 1, 2, 3, 1, 2, and the closing call
// with step 5 gives 3.
std::string Dots(const std::string& head, int step) { return head + " " + std::string(size_t(step % 3 + 1), '.'); }

} // namespace

void TzRateUsTutorialController::Awake() {
    // The listeners hold a handle instead of this, so a click that arrives after the controller is
    // gone finds null and does nothing.
    eng::Handle<TzRateUsTutorialController> self(this);
    auto bind = [self](GameObject* o, void (TzRateUsTutorialController::*handler)()) {
        auto* b = o ? o->GetComponent<eng::Button>() : nullptr;
        if (!b) return;
        b->onClick.AddListener([self, handler] {
            if (TzRateUsTutorialController* c = self.Get()) (c->*handler)();
        });
    };
    bind(ActionReplayBtn.Get(), &TzRateUsTutorialController::OnReplayBtnClicked);
    bind(ActionGoAppStoreBtn.Get(), &TzRateUsTutorialController::OnGoAppStoreBtnClicked);
    Init();
}

// Sets the common starting state: background and phone 3000 units away on opposite sides, to be
// slid to 0 by the scripts, and the finger off to the side. The hidden pictures must be shown
// again by whichever variant runs.
void TzRateUsTutorialController::Init() {
    Place(BgImage.Get(), {0, -3000});
    Place(PhoneGroup.Get(), {0, 3000});
    Place(FingerGroup.Get(), {1100, -475});
    for (GameObject* o : {IOSReviewGroup.Get(), IOSReviewImage2.Get(), AndroidReviewGroup.Get(),
                          AndroidReviewImage2.Get(), AndroidReviewImage3.Get(), AndroidReviewImage4.Get(),
                          AndroidReviewImage5.Get(), AndroidReviewImage6.Get()})
        Show(o, false);
}

void TzRateUsTutorialController::StopRun() {
    // A run already going would otherwise go on beside the new one and open the store a second time.
    StopRoutine(kLayoutScript);
    StopRoutine(kActionPanel);
    StopRoutine(kRedirect);
    // Tweens run on their own once started, so stopping the routines is not enough: a live one
    // would drag its object away from the place Init is about to give it.
    for (GameObject* o : {BgImage.Get(), PhoneGroup.Get(), FingerGroup.Get(), Finger.Get(), AndroidReviewImage1.Get(),
                          IOSReviewImage2.Get()})
        if (o) eng::Tween::Kill(o);
}

// Looks at direct children only; a tagged object deeper in the group stays as it is.
void TzRateUsTutorialController::HideTagged(GameObject* group) {
    if (!group) return;
    for (GameObject* child : group->Children())
        if (child->tag == "Hide") child->SetActive(false);
}

void TzRateUsTutorialController::SetSprite(GameObject* o, const std::string& sprite) {
    if (auto* img = o ? o->GetComponent<eng::Image>() : nullptr) img->sprite = sprite;
}

void TzRateUsTutorialController::SetLabel(const std::string& text) {
    GameObject* b = ActionGoAppStoreBtn.Get();
    if (auto* t = b ? b->GetComponentInChildren<eng::Text>(true) : nullptr) t->text = text;
}

// The Android variant serves both the normal prompt and the replay button.
void TzRateUsTutorialController::ShowAnimation() {
    ShowAndroidAnimation();
    Show(Canvas.Get());
}

void TzRateUsTutorialController::BeginRun(GameObject* reviewGroup, const std::string& phone,
                                          const std::string& shadow) {
    // This must precede Init, since a tween still alive would overwrite the positions that Init
    // resets.
    StopRun();
    Init();
    Show(ActionPanel.Get(), false);
    Show(ActionPanelText.Get(), false);
    HideTagged(reviewGroup);
    SetSprite(Phone.Get(), phone);
    SetSprite(PhoneShadow.Get(), shadow);
}

void TzRateUsTutorialController::ShowAndroidAnimation() {
    BeginRun(AndroidReviewGroup.Get(), AndroidPhoneSprite, AndroidPhoneShadowSprite);
    // Init does not reset this picture, and AndroidScript slides it up to 628.5, so a replay needs
    // the starting place set again here.
    Place(AndroidReviewImage1.Get(), {0, -628.5f});
    Show(AndroidReviewGroup.Get());
    StartRoutine(kLayoutScript, AndroidScript());
    Show(Canvas.Get());
}

void TzRateUsTutorialController::ShowIOSAnimation() {
    BeginRun(IOSReviewGroup.Get(), IOSPhoneSprite, IOSPhoneShadowSprite);
    Place(IOSReviewImage1.Get(), {0, -827});
    Place(IOSReviewImage2.Get(), {0, -1200});
    // IOSScript swaps this sprite halfway through; without the reset a replay would open on the
    // later picture.
    SetSprite(IOSReviewImage2.Get(), IOSReviewSprite2);
    Show(IOSReviewGroup.Get());
    Show(IOSReviewImage2.Get());
    StartRoutine(kLayoutScript, IOSScript());
    Show(Canvas.Get());
}

// The duration follows from the distance, so short and long moves have the same average speed.
// From (1100, -475) to (532, -464) is about 568 units, which at 900 per second takes 0.63 s. It
// ends together with the tween, so the caller can press right after; speed must be above 0.
eng::Routine TzRateUsTutorialController::MoveFinger(Vec2 to, float speed) {
    GameObject* g = FingerGroup.Get();
    if (!g) co_return;
    const float seconds = (to - AnchoredOf(g)).Length() / speed;
    eng::Tween::LocalMove(g, Vec3{to.x, to.y, 0}, {.duration = seconds, .ease = Ease::InOutSine});
    co_await eng::WaitSeconds(seconds);
}

// Starts the tween and returns at once; the calling script supplies the wait.
void TzRateUsTutorialController::PressFinger(float toY) {
    if (GameObject* f = Finger.Get())
        eng::Tween::LocalMoveY(f, toY, {.duration = kPressSeconds, .ease = Ease::InOutSine});
}

eng::Routine TzRateUsTutorialController::AndroidScript() {
    // Both slides take 0.5 s, so the 1.5 s wait leaves the phone at rest for one second before its
    // screen scrolls.
    SlideY(BgImage.Get(), 0, 0.5f);
    SlideY(PhoneGroup.Get(), 0, 0.5f);
    co_await eng::WaitSeconds(1.5f);
    SlideY(AndroidReviewImage1.Get(), 628.5f, 0.8f);
    co_await eng::WaitSeconds(1.1f);
    co_await MoveFinger({532, -464}, 900);
    PressFinger(0);
    co_await eng::WaitSeconds(0.2f);
    // Pictures 2 to 6 are revealed in step with the three presses, which makes the screen seem to
    // answer the finger. None is hidden again before the next Init.
    Show(AndroidReviewImage2.Get());
    PressFinger(kLiftedY);
    co_await eng::WaitSeconds(0.35f);
    co_await MoveFinger({707, -628}, 600);
    PressFinger(0);
    co_await eng::WaitSeconds(0.35f);
    Show(AndroidReviewImage3.Get());
    co_await eng::WaitSeconds(0.2f);
    Show(AndroidReviewImage4.Get());
    PressFinger(kLiftedY);
    co_await eng::WaitSeconds(0.7f);
    PressFinger(0);
    co_await eng::WaitSeconds(0.35f);
    Show(AndroidReviewImage5.Get());
    co_await eng::WaitSeconds(0.2f);
    Show(AndroidReviewImage6.Get());
    PressFinger(kLiftedY);
    co_await eng::WaitSeconds(0.35f);
    if (GameObject* g = FingerGroup.Get())
        eng::Tween::LocalMove(g, Vec3{1100, -450, 0}, {.duration = 0.35f, .ease = Ease::InOutSine});
    co_await eng::WaitSeconds(0.4f);
    // The panel runs under its own name, so a button can stop the countdown by that name alone.
    StartRoutine(kActionPanel, ShowActionPanel());
}

eng::Routine TzRateUsTutorialController::IOSScript() {
    SlideY(BgImage.Get(), 0, 0.5f);
    SlideY(PhoneGroup.Get(), 0, 0.5f);
    co_await eng::WaitSeconds(1.2f);
    SlideY(IOSReviewImage2.Get(), 30, 0.4f);
    co_await eng::WaitSeconds(0.7f);
    co_await MoveFinger({530, 255}, 900);
    PressFinger(0);
    co_await eng::WaitSeconds(0.35f);
    // This variant changes the sprite of one picture where the Android script reveals further
    // pictures.
    SetSprite(IOSReviewImage2.Get(), IOSReviewSprite3);
    PressFinger(kLiftedY);
    co_await eng::WaitSeconds(0.85f);
    co_await MoveFinger({720, 340}, 500);
    PressFinger(0);
    co_await eng::WaitSeconds(0.35f);
    PressFinger(kLiftedY);
    co_await eng::WaitSeconds(0.55f);
    if (GameObject* g = FingerGroup.Get())
        eng::Tween::LocalMove(g, Vec3{720, 0, 0}, {.duration = 0.35f, .ease = Ease::InOutSine});
    co_await eng::WaitSeconds(0.4f);
    StartRoutine(kActionPanel, ShowActionPanel());
}

eng::Routine TzRateUsTutorialController::ShowActionPanel() {
    // An earlier run may have left both buttons visible; hidden first, they appear one after the
    // other, replay before store.
    Show(ActionGoAppStoreBtn.Get(), false);
    Show(ActionReplayBtn.Get(), false);
    co_await eng::WaitSeconds(0.3f);
    Show(ActionPanel.Get());
    co_await eng::WaitSeconds(0.3f);
    Show(ActionReplayBtn.Get());
    co_await eng::WaitSeconds(0.3f);
    Show(ActionGoAppStoreBtn.Get());
    SetLabel("Go to Store");
    co_await eng::WaitSeconds(1);
    // From the moment the store button appears the player has 5 s to choose: 1 s with the plain
    // label, 3 s of numbers and 5 * 0.2 = 1 s of dots. Then the store opens unasked.
    for (int n = 3; n >= 1; --n) {
        SetLabel("Go to Store (" + std::to_string(n) + ")");
        co_await eng::WaitSeconds(1);
    }
    for (int step = 0; step < 5; ++step) {
        SetLabel(Dots("Go to Store now", step));
        co_await eng::WaitSeconds(0.2f);
    }
    SetLabel(Dots("Go to Store now", 5));
    OpenStore();
    co_await eng::NextFrame();
}

void TzRateUsTutorialController::OnGoAppStoreBtnClicked() {
    // The countdown has to stop first, or it and RedirectText would each call OpenStore.
    StopRoutine(kActionPanel);
    StartRoutine(kRedirect, RedirectText());
}

void TzRateUsTutorialController::OnReplayBtnClicked() {
    StopRoutine(kActionPanel);
    ShowAnimation();
}

eng::Routine TzRateUsTutorialController::RedirectText() {
    Show(ActionGoAppStoreBtn.Get(), false);
    Show(ActionReplayBtn.Get(), false);
    co_await eng::WaitSeconds(0.2f);
    auto* text = ActionPanelText ? ActionPanelText->GetComponent<eng::Text>() : nullptr;
    // Emptied before the object is shown, so the line from an earlier run does not flash up.
    if (text) text->text.clear();
    Show(ActionPanelText.Get());
    const std::string head = std::string("Opening ") + StoreName + " now";
    for (int step = 0; step < 5; ++step) {
        if (text) text->text = Dots(head, step);
        co_await eng::WaitSeconds(0.2f);
    }
    if (text) text->text = Dots(head, 5);
    OpenStore();
}

void TzRateUsTutorialController::OpenStore() {
    // The hook set by the plugin has priority; the lookup through TechMgr serves a controller that
    // was given none.
    if (onOpenAppStore) onOpenAppStore();
    else if (TzRateUs* plugin = TechMgr::RateUs()) plugin->__OpenAppStore();
    else eng::Log::Warning("[TzRateUsTutorialController] no rating plugin to open the store");
    // Reached on all three branches, so the overlay is closed even when nothing could open the
    // store.
    Show(Canvas.Get(), false);
}

eng::Routine TzRateUsTutorialController::FingerClickAnimation(Vec2 clickPosition) {
    co_await MoveFinger(clickPosition, 400);
    if (GameObject* f = Finger.Get()) eng::Tween::LocalMoveY(f, 0, {.duration = 0.5f, .ease = Ease::InOutSine});
    co_await eng::WaitSeconds(0.5f);
}
