/*
 * Colours, fades and labels play objects through one lookup of the component that holds the
 * colour. A null object, or one without a fitting component, is accepted everywhere: writes do
 * nothing, and reads give white, alpha 0 or an empty string.
 */
#include "play/PlayLook.h"

#include "core/GameScene.h"
#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace PlayLook {
namespace {
// The sprite wins when an object has both kinds. The pointer leads into the component itself, so
// use it at once and don't keep it.
eng::Color* ColorOf(eng::GameObject* o) {
    if (!o) return nullptr;
    if (auto* s = o->GetComponent<eng::SpriteRenderer>()) return &s->color;
    if (auto* g = o->GetComponent<eng::Graphic>()) return &g->color;
    return nullptr;
}
} // namespace

void SetColor(eng::GameObject* o, eng::Color c) {
    if (eng::Color* p = ColorOf(o)) *p = c;
}

void SetRgb(eng::GameObject* o, eng::Color c) {
    if (eng::Color* p = ColorOf(o)) *p = eng::Color{c.r, c.g, c.b, p->a};
}

eng::Color Colour(eng::GameObject* o) {
    eng::Color* p = ColorOf(o);
    return p ? *p : eng::Color::White();
}

float Alpha(eng::GameObject* o) {
    eng::Color* p = ColorOf(o);
    return p ? p->a : 0.f;
}

void SetAlpha(eng::GameObject* o, float a) {
    if (eng::Color* p = ColorOf(o)) p->a = a;
}

eng::TweenHandle Fade(eng::GameObject* o, float toAlpha, eng::TweenDef def) {
    if (!ColorOf(o)) return {};
    // The tween outlives this call, so it holds a handle instead of the raw pointer; SetAlpha
    // ignores the null of an object that is gone.
    eng::Handle<eng::GameObject> h(o);
    return eng::Tween::Value(o, Alpha(o), toAlpha, [h](float a) { SetAlpha(h.Get(), a); }, std::move(def));
}

void SetText(eng::GameObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponent<eng::Text>()) t->text = text;
}

std::string GetText(eng::GameObject* o) {
    if (!o) return {};
    auto* t = o->GetComponent<eng::Text>();
    return t ? t->text : std::string();
}

void PaintBackground(eng::Color c, bool lostTry) {
    GameScene* view = GameScene::instance;
    if (!view) return;
    SetColor(view->BGPanel.Get(), c);
    SetColor(view->FadeImage.Get(), c);
    // The backdrop is looked up through the panel's parent and set on every call, so the next
    // normal colour undoes a lost try's hiding.
    eng::GameObject* canvas = view->BGPanel ? view->BGPanel->Parent() : nullptr;
    if (eng::GameObject* backdrop = canvas ? canvas->Find("Backdrop") : nullptr) backdrop->SetActive(!lostTry);
}

std::string TryLine() { return "Try : " + std::to_string(GameScene::oneStageAnyliticsAttempNumber); }

void ShowTryLine() {
    if (GameScene* view = GameScene::instance) SetText(view->TopTryText.Get(), TryLine());
}

} // namespace PlayLook
