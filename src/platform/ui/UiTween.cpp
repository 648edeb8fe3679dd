/*
 * Builds the tweens of colours, fill amounts and group alphas. Each function supplies a typed
 * getter, setter and target, and Make wraps them around a handle to the component and passes them
 * to Custom.
 */
#include "platform/ui/UiTween.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace eng::Tween {
namespace {

using V = TweenManager::Values;

// The getter and setter hold a handle: a tween outliving its component only
// ever sees null.
template <class T, class Get, class Set>
TweenHandle Make(T* c, int channels, Get get, Set set, V to, TweenDef def) {
    // Stops before c->gameObject() would go through null; the caller gets an empty handle.
    if (!c) {
        Log::Warning("UI tween asked for a missing component; ignored");
        return {};
    }
    Handle<T> h(c);
    return Custom(
        c->gameObject(), channels,
        [h, get] {
            // Once the component is gone the getter returns a default value and the setter writes
            // nothing.
            T* t = h.Get();
            return t ? get(*t) : V{};
        },
        [h, set](const V& v) {
            if (T* t = h.Get()) set(*t, v);
        },
        to, std::move(def));
}

} // namespace

// Only channel 0 is used, so red, green and blue stay free to change during the fade.
TweenHandle Fade(Graphic* g, float toAlpha, TweenDef def) {
    return Make(
        g, 1, [](Graphic& x) { return V{x.color.a}; }, [](Graphic& x, const V& v) { x.color.a = v[0]; }, V{toAlpha},
        std::move(def));
}

// Getter, setter and target must list the channels in the same order: r, g, b, a.
TweenHandle ToColor(Graphic* g, Color to, TweenDef def) {
    return Make(
        g, 4, [](Graphic& x) { return V{x.color.r, x.color.g, x.color.b, x.color.a}; },
        [](Graphic& x, const V& v) { x.color = {v[0], v[1], v[2], v[3]}; }, V{to.r, to.g, to.b, to.a}, std::move(def));
}

TweenHandle FillAmount(Image* image, float to, TweenDef def) {
    return Make(
        image, 1, [](Image& x) { return V{x.fillAmount}; }, [](Image& x, const V& v) { x.fillAmount = v[0]; }, V{to},
        std::move(def));
}

TweenHandle Fade(CanvasGroup* group, float toAlpha, TweenDef def) {
    return Make(
        group, 1, [](CanvasGroup& x) { return V{x.alpha}; }, [](CanvasGroup& x, const V& v) { x.alpha = v[0]; },
        V{toAlpha}, std::move(def));
}

} // namespace eng::Tween
