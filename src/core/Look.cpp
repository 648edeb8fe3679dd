/*
 * Finds the one colour an object's picture is drawn with and reads, writes or tweens it. Two
 * private lookups feed the public calls: ColorOf takes a sprite even when it is switched off,
 * while ShownColorOf passes over a disabled sprite if the object also has a UI graphic. Both
 * return a pointer into the component, so it is used at once, and the tweens keep a Handle and
 * look the picture up again at each step.
 */
#include "core/Look.h"

#include "platform/anim/Tween.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

using namespace eng;

namespace Look {
namespace {
Color* ColorOf(GameObject* o) {
    if (!o) return nullptr;
    if (auto* s = o->GetComponent<SpriteRenderer>()) return &s->color;
    if (auto* g = o->GetComponent<Graphic>()) return &g->color;
    return nullptr;
}

Color* ShownColorOf(GameObject* o) {
    if (!o) return nullptr;
    // With a disabled sprite and an Image on one object, this gives the Image's colour where
    // ColorOf gives the sprite's.
    auto* s = o->GetComponent<SpriteRenderer>();
    if (s && s->enabled()) return &s->color;
    if (auto* g = o->GetComponent<Graphic>()) return &g->color;
    return s ? &s->color : nullptr;
}
} // namespace

void SetColor(GameObject* o, Color c) {
    if (Color* p = ColorOf(o)) *p = c;
}

void SetRgb(GameObject* o, Color c) {
    if (Color* p = ColorOf(o)) *p = Color{c.r, c.g, c.b, p->a};
}

Color Colour(GameObject* o) {
    Color* p = ColorOf(o);
    return p ? *p : Color::White();
}

float Alpha(GameObject* o) {
    Color* p = ColorOf(o);
    return p ? p->a : 0.f;
}

void SetAlpha(GameObject* o, float a) {
    if (Color* p = ColorOf(o)) p->a = a;
}

TweenHandle Fade(GameObject* o, float toAlpha, TweenDef def) {
    // Without a picture no tween starts and def is dropped, so its onComplete does not run from
    // here.
    if (!ColorOf(o)) return {};
    Handle<GameObject> h(o);
    return Tween::Value(o, Alpha(o), toAlpha, [h](float a) { SetAlpha(h.Get(), a); }, std::move(def));
}

Color ShownColour(GameObject* o) {
    Color* p = ShownColorOf(o);
    return p ? *p : Color::White();
}

TweenHandle ToColor(GameObject* o, Color to, TweenDef def) {
    if (!o) return {};
    Handle<GameObject> h(o);
    return Tween::Custom(
        o, 4,
        [h] {
            Color c = ShownColour(h.Get());
            return TweenManager::Values{c.r, c.g, c.b, c.a};
        },
        [h](const TweenManager::Values& v) {
            // Looked up anew for each value, so a sprite switched on or off midway changes which
            // picture receives the colour.
            if (Color* p = ShownColorOf(h.Get())) *p = {v[0], v[1], v[2], v[3]};
        },
        {to.r, to.g, to.b, to.a}, std::move(def));
}

void SetText(GameObject* o, const std::string& text, bool plain) {
    if (!o) return;
    if (auto* t = o->GetComponent<Text>()) {
        t->text = text;
        if (plain) t->richText = false;
    }
}

std::string GetText(GameObject* o) {
    if (!o) return {};
    auto* t = o->GetComponent<Text>();
    return t ? t->text : std::string();
}

GameObject* Label(GameObject* o) {
    if (!o) return nullptr;
    auto* t = o->GetComponentInChildren<Text>(true);
    return t ? t->gameObject() : nullptr;
}

void Show(GameObject* o, bool active) {
    if (o) o->SetActive(active);
}

} // namespace Look
