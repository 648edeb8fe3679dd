/*
 * Computes UI boxes from anchors, pivot and sizeDelta on every call, with nothing cached. Sizes
 * come from the top down: SizeOf climbs the parents until it meets a canvas or runs out of them,
 * both of which give the screen's canvas size, and each RectTransform on the way back applies its
 * own anchors. Points go the other way, through the local matrices up to the canvas.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace eng {
namespace {

bool IsCanvas(const GameObject* o) { return o->GetComponent<Canvas>() != nullptr; }

Vec2 ParentSizeOf(const GameObject* o) {
    const GameObject* p = o->Parent();
    return p ? RectTransform::SizeOf(p) : Screen::CanvasSize();
}

// The pivot's position in the parent's space when the anchored position is zero.
Vec2 AnchorPoint(const RectTransform& rt, const GameObject* parent) {
    // Without a parent the anchors refer to a screen-sized box centred on the origin, the same box
    // RectOf gives for a canvas.
    LayoutRect pr = parent ? RectTransform::RectOf(parent) : LayoutRect{-Screen::ReferenceWidth() * 0.5f,
                                                                        -Screen::kReferenceHeight * 0.5f,
                                                                        Screen::ReferenceWidth(), Screen::kReferenceHeight};
    // The pivot picks the spot between the two anchors. In a parent 1000 wide with xMin -500,
    // anchors 0 and 1 and pivot 0.25 give x = -500 + 250 = -250.
    Vec2 a{Lerp(rt.anchorMin.x, rt.anchorMax.x, rt.pivot.x), Lerp(rt.anchorMin.y, rt.anchorMax.y, rt.pivot.y)};
    return {pr.xMin + pr.width * a.x, pr.yMin + pr.height * a.y};
}

} // namespace

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    // Equal anchors cancel the parent's share and leave sizeDelta alone. Anchors 0.1 and 0.9 in a
    // parent 1000 wide with sizeDelta -20 give 780.
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 RectTransform::Size() const { return SizeOf(gameObject()); }

LayoutRect RectTransform::Rect() const { return RectOf(gameObject()); }

LayoutRect RectTransform::RectFor(const RectTransform* rt, Vec2 parentSize) {
    // A null rt stands for an object that fills its parent, with the pivot in the middle.
    Vec2 size = rt ? rt->SizeIn(parentSize) : parentSize;
    Vec2 pv = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Vec2 RectTransform::SizeOf(const GameObject* o) {
    if (!o) return Screen::CanvasSize();
    if (IsCanvas(o)) return Screen::CanvasSize();
    if (auto* rt = o->GetComponent<RectTransform>()) return rt->SizeIn(ParentSizeOf(o));
    return ParentSizeOf(o);
}

LayoutRect RectTransform::RectOf(const GameObject* o) {
    if (!o || IsCanvas(o)) return RectFor(nullptr, Screen::CanvasSize());
    return RectFor(o->GetComponent<RectTransform>(), ParentSizeOf(o));
}

Vec2 RectTransform::AnchoredPosition() const {
    const GameObject* o = gameObject();
    Vec2 a = AnchorPoint(*this, o->Parent());
    return o->transform.localPosition.xy() - a;
}

void RectTransform::SetAnchoredPosition(Vec2 anchored) {
    GameObject* o = gameObject();
    Vec2 p = AnchorPoint(*this, o->Parent()) + anchored;
    // z is left as it was.
    o->transform.localPosition.x = p.x;
    o->transform.localPosition.y = p.y;
}

Affine RectTransform::CanvasMatrixOf(const GameObject* o) {
    Affine m;
    for (const GameObject* g = o; g; g = g->Parent()) {
        // Returns before the canvas's own transform is multiplied in, so the result ends in canvas
        // space.
        if (IsCanvas(g)) return m;
        // The parent's matrix goes on the left, so a point passes through the innermost transform
        // first.
        m = g->transform.LocalMatrix() * m;
    }
    return m;
}

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
    Affine m = CanvasMatrixOf(gameObject());
    LayoutRect r = Rect();
    return {m.Apply({r.xMin, r.yMin}), m.Apply({r.xMin, r.yMin + r.height}),
            m.Apply({r.xMin + r.width, r.yMin + r.height}), m.Apply({r.xMin + r.width, r.yMin})};
}

bool RectTransform::Contains(Vec2 canvasPoint) const {
    Affine m = CanvasMatrixOf(gameObject());
    // A box scaled to nothing on an axis holds no point.
    if (std::abs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    // The point is taken back into the box's local space, where a plain edge test works even for a
    // rotated box.
    return Rect().Contains(m.Inverse().Apply(canvasPoint));
}

} // namespace eng
