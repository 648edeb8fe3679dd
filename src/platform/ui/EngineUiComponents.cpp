/*
 * Teaches the component registry how to fill the engine's UI components from scene data. Each
 * registered name is paired with a function that copies fields from a FieldReader into the
 * component, and small helpers hold the parts that several components share. The order of reads
 * matters where two keys write the same member, as in RectTransform, because the later one wins.
 */
#include "platform/ui/EngineUiComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace eng {
namespace {

// Goes through SetEnabled, and only when the value differs, so data that repeats the present state
// causes no call.
void ReadEnabled(Component& c, FieldReader& f) {
    bool on = c.enabled();
    f.Read("enabled", on);
    if (on != c.enabled()) c.SetEnabled(on);
}

// A named choice: unknown names are a load error listing the key.
template <class E, class Parse>
void ReadChoice(FieldReader& f, const std::string& key, E& out, Parse parse, const char* choices) {
    // An absent key leaves `out` alone, so the component keeps its default. An unknown name also
    // leaves it unchanged, but is reported.
    if (!f.Has(key)) return;
    std::string name;
    f.Read(key, name);
    if (name.empty() && !f.Json()[key].is_string()) return; // the type error is already recorded
    if (auto v = parse(name)) out = *v;
    else f.Error("field \"" + key + "\": unknown value \"" + name + "\" (one of " + choices + ")");
}

void BindGraphic(Graphic& g, FieldReader& f) {
    ReadEnabled(g, f);
    f.Read("color", g.color);
    f.Read("raycastTarget", g.raycastTarget);
}

// Takes the base class, so Button and InputField accept the same keys for state and colours.
void BindSelectable(Selectable& s, FieldReader& f) {
    ReadEnabled(s, f);
    f.Read("interactable", s.interactable);
    f.Ref("targetGraphic", s.targetGraphic);
    ReadChoice(f, "transition", s.transition, Selectable::TransitionFromName, "None, ColorTint");
    f.Read("normalColor", s.normalColor);
    f.Read("pressedColor", s.pressedColor);
    f.Read("disabledColor", s.disabledColor);
}

} // namespace

void RegisterEngineUiComponents(ComponentRegistry& r) {
    r.Register<RectTransform>("RectTransform", [](RectTransform& c, FieldReader& f) {
        f.Read("sizeDelta", c.sizeDelta);
        // A second key for the same member; when both are given, "size" wins.
        f.Read("size", c.sizeDelta);
        f.Read("pivot", c.pivot);
        // "anchor" sets both corners to one point. Without this test, data lacking the key would
        // still call SetAnchors(a, a) and collapse the maximum onto the minimum.
        if (f.Has("anchor")) {
            Vec2 a = c.anchorMin;
            f.Read("anchor", a);
            c.SetAnchors(a, a);
        }
        // The anchor keys run from general to specific, so later ones refine earlier ones.
        // "stretch": true with "anchorMax": [1, 0.5] ends as (0, 0) to (1, 0.5), covering half of
        // the parent's height.
        bool stretch = false;
        f.Read("stretch", stretch);
        if (stretch) c.SetAnchors({0, 0}, {1, 1});
        f.Read("anchorMin", c.anchorMin);
        f.Read("anchorMax", c.anchorMax);
        // Comes last so that the setter works with the final size, pivot and anchors. Moved
        // further up, it would see values that the data is about to replace.
        if (f.Has("anchored")) {
            Vec2 p = c.AnchoredPosition();
            f.Read("anchored", p);
            c.SetAnchoredPosition(p);
        }
    });
    r.Register<Canvas>("Canvas", [](Canvas& c, FieldReader& f) {
        ReadEnabled(c, f);
        f.Read("sortOrder", c.sortOrder);
        ReadChoice(f, "space", c.space, Canvas::SpaceFromName, "camera, overlay");
    });
    r.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& c, FieldReader& f) {
        ReadEnabled(c, f);
        f.Read("alpha", c.alpha);
        f.Read("interactable", c.interactable);
        f.Read("blocksRaycasts", c.blocksRaycasts);
    });
    r.Register<Image>("Image", [](Image& c, FieldReader& f) {
        BindGraphic(c, f);
        f.Read("sprite", c.sprite);
        ReadChoice(f, "fillMethod", c.fillMethod, Image::FillMethodFromName, "None, Horizontal, Vertical, Radial360");
        // Stored without a range check; the draw list clamps it to 0..1, so 1.5 draws as a full
        // image.
        f.Read("fillAmount", c.fillAmount);
        f.Read("preserveAspect", c.preserveAspect);
    });
    r.Register<Text>("Text", [](Text& c, FieldReader& f) {
        BindGraphic(c, f);
        f.Read("text", c.text);
        f.Read("fontSize", c.fontSize);
        ReadChoice(f, "alignment", c.alignment, TextAnchorFromName, "UpperLeft ... LowerRight");
        f.Read("richText", c.richText);
        f.Read("bold", c.bold);
        f.Read("wrap", c.wrap);
        f.Read("lineSpacing", c.lineSpacing);
        f.Read("shadow", c.shadow);
        f.Read("shadowColor", c.shadowColor);
        f.Read("shadowOffset", c.shadowOffset);
    });
    r.Register<Shadow>("Shadow", [](Shadow& c, FieldReader& f) {
        ReadEnabled(c, f);
        f.Read("effectColor", c.effectColor);
        f.Read("effectDistance", c.effectDistance);
    });
    // Data sets only the state and colours; onClick handlers have to be attached in code.
    r.Register<Button>("Button", [](Button& c, FieldReader& f) { BindSelectable(c, f); });
    r.Register<EventTrigger>("EventTrigger", [](EventTrigger& c, FieldReader& f) { ReadEnabled(c, f); });
    r.Register<InputField>("InputField", [](InputField& c, FieldReader& f) {
        BindSelectable(c, f);
        f.Read("text", c.text);
        f.Read("characterLimit", c.characterLimit);
        ReadChoice(f, "contentType", c.contentType, InputField::ContentTypeFromName, "Standard, Password");
        f.Ref("textComponent", c.textComponent);
        f.Ref("placeholder", c.placeholder);
    });
    // One function serves both names below, so "ScrollRect" and "ScrollView" create the same
    // component with the same keys.
    auto bindScroll = [](ScrollRect& c, FieldReader& f) {
        ReadEnabled(c, f);
        f.Ref("content", c.content);
        f.Read("vertical", c.vertical);
    };
    r.Register<ScrollRect>("ScrollRect", bindScroll);
    r.Register<ScrollRect>("ScrollView", bindScroll);
    r.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& c, FieldReader& f) {
        ReadEnabled(c, f);
        f.Read("sprite", c.sprite);
        f.Read("color", c.color);
        f.Read("size", c.size);
        f.Read("flipX", c.flipX);
        f.Read("flipY", c.flipY);
        // Also places an image, text or particle system on the same world object, since the draw
        // list reuses the sprite's order for them.
        f.Read("sortingOrder", c.sortingOrder);
    });
    r.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
        ReadEnabled(c, f);
        // Half the height of the view, so doubling it shows twice as much of the world.
        f.Read("orthographicSize", c.orthographicSize);
        f.Read("backgroundColor", c.backgroundColor);
    });
}

} // namespace eng
