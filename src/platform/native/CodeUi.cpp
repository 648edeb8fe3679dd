/*
 * Builds UI objects from components in code. Box is the base for placed elements: Fill is a Box
 * with stretched anchors, and PillButton puts an image, a button and a filled label together on
 * one. The parent given to these must not be null, since Box reaches the world through it.
 */
#include "platform/native/CodeUi.h"

#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace eng {

GameObject* CodeUi::OverlayCanvas(World& world, std::string name, int sortOrder, GameObject* parent) {
    GameObject* o = world.CreateObject(std::move(name), parent);
    // A canvas under a parent keeps its own transform: give it the canvas scale.
    float s = 1.f / Screen::kLayoutPerWorld;
    o->transform.localScale = {s, s, 1};
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    // With the anchors at the parent's corners, a zero size means exactly the parent's size.
    rt->sizeDelta = {0, 0};
    auto* canvas = o->AddComponent<Canvas>();
    canvas->space = CanvasSpace::Overlay;
    canvas->sortOrder = sortOrder;
    return o;
}

GameObject* CodeUi::Box(GameObject* parent, std::string name, const BoxDef& def) {
    GameObject* o = parent->world()->CreateObject(std::move(name), parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(def.anchorMin, def.anchorMax);
    rt->pivot = def.pivot;
    rt->sizeDelta = def.size;
    rt->SetAnchoredPosition(def.anchored);
    return o;
}

GameObject* CodeUi::Fill(GameObject* parent, std::string name, float inset) {
    // On stretched axes the size is added to the parent's, so an inset of 8 gives -16, and the
    // centred pivot splits it into 8 on each side.
    return Box(parent, std::move(name),
               BoxDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-2 * inset, -2 * inset}});
}

Image* CodeUi::AddImage(GameObject* o, std::string_view sprite, Color color, bool raycastTarget) {
    auto* img = o->AddComponent<Image>();
    img->sprite = std::string(sprite);
    img->color = color;
    img->raycastTarget = raycastTarget;
    return img;
}

Text* CodeUi::AddText(GameObject* o, const TextDef& def) {
    auto* t = o->AddComponent<Text>();
    t->text = def.text;
    t->fontSize = def.fontSize;
    t->color = def.color;
    t->alignment = def.alignment;
    t->bold = def.bold;
    t->wrap = def.wrap;
    t->raycastTarget = false;
    return t;
}

GameObject* CodeUi::PillButton(GameObject* parent, std::string name, const BoxDef& box, Color fill,
                               const TextDef& label) {
    GameObject* o = Box(parent, std::move(name), box);
    Image* img = AddImage(o, "ui/button_pill", fill);
    auto* button = o->AddComponent<Button>();
    // The button works on the pill image, which is a raycast target; the label above it is not, so
    // it does not take the press away.
    button->targetGraphic = img;
    AddText(Fill(o, "Label", 8), label);
    return o;
}

} // namespace eng
