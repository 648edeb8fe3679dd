// The combo ring and extra lives. A landing reached by a quick shot (fired
// before its cup finished its second sweep leg) counts one combo step; the
// ring fills by twelfths, and the twelfth step earns an extra life, up to
// three held. A late shot breaks a combo of up to 10 steps; from 11 on the
// next scoring landing completes the ring whatever the shot.
#include "endless/GlassBallInfinity.h"
#include "core/Look.h"

#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "platform/anim/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTween.h"

#include <algorithm>

using namespace eng;

namespace {
Image* Ring() {
    GameScene* view = GameScene::instance;
    GameObject* o = view ? view->ExtraLifeCircleRainbow.Get() : nullptr;
    return o ? o->GetComponent<Image>() : nullptr;
}
void FillTo(float to) {
    if (Image* ring = Ring()) Tween::FillAmount(ring, to, {.duration = 1.f, .ease = Ease::OutElastic});
}
} // namespace

void GlassBallInfinity::ComboStep(bool withText) {
    if (!keepCombo && comboCount < Tuner::comboNumber - 1) {
        comboCount = 0;
        if (extraLife != 3) FillTo(0);
    } else if (extraLife <= 2) {
        GetCombo(withText);
    }
}

void GlassBallInfinity::GetCombo(bool ifAni) {
    comboCount += 1;
    FillTo(static_cast<float>(comboCount) / Tuner::comboNumber);
    if (comboCount >= 2 && ifAni) ComboAni();
    if (comboCount == Tuner::comboNumber) {
        FillTo(static_cast<float>(comboCount) / Tuner::comboNumber);
        comboCount = 0;
        GetLife();
    }
}

void GlassBallInfinity::ComboAni() {
    GameObject* text = ComboTextOnBall.Get();
    if (!text) return;
    const Vec3 p = transform().position();
    // Over the ball, kept inside the screen so a ball at the side shows the whole text.
    const float half = std::max(0.f, Tuner::screenAspect / 200 - 3.2f);
    text->transform.SetPosition({std::clamp(p.x, -half, half), p.y + 2, text->transform.position().z});
    text->transform.localRotation = 0;
    const bool life = comboCount >= Tuner::comboNumber;
    Look::SetText(text, life ? "LIFE+1" : "COMBO X" + std::to_string(comboCount));
    Handle<GameObject> h(text);
    Tween::Kill(text);
    Tween::Scale(text, life ? 1.2f : 1.f, {.duration = 0.7f, .ease = Ease::OutElastic, .onComplete = [h] {
        if (GameObject* t = h.Get()) Tween::Scale(t, 0.f, {.duration = 0.1f, .ease = Ease::InOutSine});
    }});
}

void GlassBallInfinity::GetLife() {
    if (extraLife >= 3) return;
    howManyCombo += 1;
    extraLife += 1;
    checkLife();
    if (GameScene* view = GameScene::instance)
        if (GameObject* heart = view->ExtraLifeHeart.Get())
            Tween::Scale(heart, 1.f, {.duration = 1.2f, .ease = Ease::OutElastic});
}

void GlassBallInfinity::checkLife() {
    GameScene* view = GameScene::instance;
    if (!view) return;
    const int n = extraLife;
    for (size_t i = 0; i < view->ExtraLifeLittleHeart.size() && i < 3; ++i) {
        GameObject* heart = view->ExtraLifeLittleHeart[i].Get();
        if (!heart) continue;
        Handle<GameObject> h(heart);
        Tween::Kill(heart);
        Tween::Scale(heart, 0.75f, {.duration = 0.2f, .ease = Ease::InSine, .onComplete = [h] {
            if (GameObject* o = h.Get()) Tween::Scale(o, 0.5f, {.duration = 0.2f, .ease = Ease::OutSine});
        }});
        Look::SetRgb(heart, static_cast<int>(i) < n ? Color::White() : Color{0, 0, 0, 1});
    }
}
