/*
 * Ends the darkness over the scene: the ball's light fades in, then up to three overlay pictures
 * fade out. darkDetect and rideDetect decide when, by the cup the ball belongs to or by a height
 * against the marker. The fading flag keeps a second light-up from starting, and darkAreaExist
 * tells whether the dark area still counts; it is cleared a frame after the overlay starts to
 * fade.
 */
#include "play/DarkAreaBar.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "endless/GlassBallInfinity.h"
#include "play/GlassBall.h"
#include "play/PlayerCup.h"

using namespace eng;

namespace {
PlayerCup* CupOf(const Handle<GameObject>& cup) { return cup ? cup->GetComponent<PlayerCup>() : nullptr; }
TweenDef Fade() { return TweenDef{.duration = DarkAreaBar::kFadeTime, .ease = Ease::InOutSine}; }
} // namespace

void DarkAreaBar::Awake() {
    // The creation step already clears the flags: a builder may place the
    // area before this marker's first frame.
    instance = this;
    fading = false;
    darkAreaExist = false;
}

void DarkAreaBar::Start() { instance = this; }

void DarkAreaBar::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DarkAreaBar::darkDetect() {
    if (GameScene::isInLevelMode) {
        GlassBall* ball = GlassBall::instance;
        PlayerCup* cup = ball ? CupOf(ball->TheCup) : nullptr;
        // The flag is set before the routine starts, so a repeated call can't start a second one;
        // the routines here don't clear it, Awake does.
        if (!fading && cup && cup->levelDarkStartHere) {
            fading = true;
            StartRoutine(intoTheDarkLevel(ball->gameObject()));
        }
        return;
    }
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    PlayerCup* cup = ball ? CupOf(ball->TheCup) : nullptr;
    if (!cup) return;
    if (!fading && cup->ifDark) {
        fading = true;
        StartRoutine(intoTheDarkEndless(ball->gameObject()));
    }
    // The ball is above the marker and its cup is not a dark one, so the overlay goes without the
    // light.
    if (!cup->ifDark && MarkerY() < ball->transform().position().y && darkAreaExist) StartRoutine(overTheDark());
}

float DarkAreaBar::MarkerY() {
    // The marker sits on the template's root; the area it moves is DarkArea.
    GameObject* area = DarkArea.Get();
    return (area ? area->transform : transform()).position().y;
}

void DarkAreaBar::rideDetect(float landingY) {
    GlassBallInfinity* ball = GlassBallInfinity::instance;
    // A landing at the marker's own height counts: with the marker at 12, a landing at 11.9 is
    // ignored and one at 12 starts the fade.
    if (GameScene::isInLevelMode || !ball || fading || !darkAreaExist || landingY < MarkerY()) return;
    fading = true;
    StartRoutine(intoTheDarkEndless(ball->gameObject()));
}

void DarkAreaBar::FadeOverlay(bool hideAfter) {
    // Copied so that the callback works from its own handles and doesn't touch this component,
    // which may be destroyed during the fade.
    std::vector<Handle<GameObject>> images = DarkAreaImage;
    for (size_t i = 0; i < DarkAreaImage.size() && i < 3; ++i) {
        TweenDef def = Fade();
        // The fades last equally long, so the end of the first one can hide all three.
        if (i == 0 && hideAfter)
            def.onComplete = [images] {
                for (size_t k = 0; k < images.size() && k < 3; ++k)
                    if (GameObject* o = images[k].Get()) o->SetActive(false);
            };
        Look::Fade(DarkAreaImage[i].Get(), 0, def);
    }
}

Routine DarkAreaBar::intoTheDarkLevel(GameObject* ballObject) {
    auto* ball = ballObject ? ballObject->GetComponent<GlassBall>() : nullptr;
    if (ball) {
        if (!ball->LightImage.empty() && ball->LightImage[0]) ball->LightImage[0]->SetActive(true);
        for (size_t i = 0; i < ball->LightImage.size() && i < 5; ++i) Look::Fade(ball->LightImage[i].Get(), 1, Fade());
    }
    co_await WaitSeconds(kLightLead);
    FadeOverlay(true);
    co_await EndOfFrame();
    darkAreaExist = false;
}

Routine DarkAreaBar::intoTheDarkEndless(GameObject* ballObject) {
    auto* ball = ballObject ? ballObject->GetComponent<GlassBallInfinity>() : nullptr;
    if (ball && ball->LightImage) {
        ball->LightImage->SetActive(true);
        Look::Fade(ball->LightImage.Get(), 1, Fade());
    }
    co_await WaitSeconds(kLightLead);
    FadeOverlay(false);
    co_await EndOfFrame();
    darkAreaExist = false;
}

Routine DarkAreaBar::overTheDark() {
    FadeOverlay(false);
    co_await EndOfFrame();
    darkAreaExist = false;
}
