#pragma once
// The store tutorial overlay: a phone slides in, the store's review page
// scrolls, a finger taps five stars and posts, then an action panel counts
// down and opens the store page by itself (or at once by its button, after
// the redirect dots; or replays). Positions are the overlay canvas's layout
// units; the finger points are in the finger area's box.
//
// Every run is one of three routines at a time (layout script, action panel,
// redirect text), all started by name: a new run stops the running ones and
// their tweens, so the store opens once per run.
#include "platform/Math.h"
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>

namespace eng {
class GameObject;
}

class TzRateUsTutorialController final : public eng::Behaviour {
public:
    static constexpr const char* StoreName = "Google Play";

    eng::Handle<eng::GameObject> Canvas;
    eng::Handle<eng::GameObject> BgImage;
    eng::Handle<eng::GameObject> PhoneGroup;
    eng::Handle<eng::GameObject> PhoneShadow, Phone;
    eng::Handle<eng::GameObject> FingerGroup, Finger;
    eng::Handle<eng::GameObject> ActionPanel, ActionPanelText;
    eng::Handle<eng::GameObject> ActionReplayBtn, ActionGoAppStoreBtn;
    /// sprite names under assets/art
    std::string AndroidPhoneSprite, AndroidPhoneShadowSprite;
    eng::Handle<eng::GameObject> AndroidReviewGroup;
    eng::Handle<eng::GameObject> AndroidReviewImage1, AndroidReviewImage2, AndroidReviewImage3, AndroidReviewImage4,
        AndroidReviewImage5, AndroidReviewImage6;
    std::string IOSPhoneSprite, IOSPhoneShadowSprite;
    std::string IOSReviewSprite2, IOSReviewSprite3;
    eng::Handle<eng::GameObject> IOSReviewGroup;
    eng::Handle<eng::GameObject> IOSReviewImage1, IOSReviewImage2;

    /// Opens the store page; the rating plugin's own when unset.
    std::function<void()> onOpenAppStore;

    void Awake() override;

    /// Back to the start positions, review pictures after the first hidden.
    void Init();
    /// The rating plugin's entry: an Android run, the overlay shown.
    void ShowAnimation();
    void ShowAndroidAnimation();
    void ShowIOSAnimation();
    void OnReplayBtnClicked();
    void OnGoAppStoreBtnClicked();
    /// A lone tap: the finger goes to the point at 400 units/s and presses.
    eng::Routine FingerClickAnimation(eng::Vec2 clickPosition);

private:
    void StopRun();
    /// Stops what runs, resets, and dresses the phone for a layout.
    void BeginRun(eng::GameObject* reviewGroup, const std::string& phone, const std::string& shadow);
    void HideTagged(eng::GameObject* group);
    void SetSprite(eng::GameObject* o, const std::string& sprite);
    void SetLabel(const std::string& text);
    void OpenStore();
    eng::Routine MoveFinger(eng::Vec2 to, float speed);
    void PressFinger(float toY);
    eng::Routine AndroidScript();
    eng::Routine IOSScript();
    eng::Routine ShowActionPanel();
    eng::Routine RedirectText();
};
