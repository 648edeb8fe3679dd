/*
 * Scrolls by moving the content's local y; no scroll position is stored. Measure works out the
 * geometry afresh, ContentOffset reads how far the content's top lies above the view's top, and
 * SetContentOffset writes it back clamped. Drag and the normalized position both go through that
 * pair.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace eng {

// The viewport's box in the content parent's space; the content's height and
// where its top sits relative to its position (scale included).
ScrollRect::Geometry ScrollRect::Measure() const {
    Geometry g;
    RectTransform* c = content.Get();
    if (!c || !c->gameObject()->Parent()) return g;
    GameObject* parent = c->gameObject()->Parent();
    // Goes up from the viewport to the canvas, then down into the content's parent, the space in
    // which the content's localPosition is expressed.
    Affine toParent = RectTransform::CanvasMatrixOf(parent).Inverse() * RectTransform::CanvasMatrixOf(gameObject());
    LayoutRect view = RectTransform::RectOf(gameObject());
    float y0 = toParent.Apply({view.xMin, view.yMin}).y;
    float y1 = toParent.Apply({view.xMin, view.yMin + view.height}).y;
    // The mapping may flip y, so the larger value is taken as the top.
    g.viewTop = std::max(y0, y1);
    g.viewHeight = std::abs(y1 - y0);
    LayoutRect cr = c->Rect();
    float sy = c->gameObject()->transform.localScale.y;
    g.contentHeight = cr.height * sy;
    g.topFromPosition = (cr.yMin + cr.height) * sy;
    g.ok = true;
    return g;
}

float ScrollRect::ScrollRange() const {
    Geometry g = Measure();
    return g.ok ? std::max(0.f, g.contentHeight - g.viewHeight) : 0.f;
}

float ScrollRect::ContentOffset() const {
    Geometry g = Measure();
    if (!g.ok) return 0;
    float top = content->gameObject()->transform.localPosition.y + g.topFromPosition;
    return top - g.viewTop;
}

void ScrollRect::SetContentOffset(float offset) {
    Geometry g = Measure();
    if (!g.ok) return;
    float range = std::max(0.f, g.contentHeight - g.viewHeight);
    offset = std::clamp(offset, 0.f, range);
    // Solves ContentOffset for y: viewTop 200, offset 150 and topFromPosition 500 give -150.
    content->gameObject()->transform.localPosition.y = g.viewTop + offset - g.topFromPosition;
}

float ScrollRect::verticalNormalizedPosition() const {
    float range = ScrollRange();
    // Content that fits, or cannot be measured, counts as being at the top; this also avoids
    // dividing by zero.
    if (range <= 0) return 1;
    return std::clamp(1.f - ContentOffset() / range, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    value = std::clamp(value, 0.f, 1.f);
    // 1 is the top and 0 the bottom: with a range of 600, value 0.75 gives offset 150.
    SetContentOffset((1.f - value) * ScrollRange());
}

void ScrollRect::Drag(float canvasDeltaY) {
    // A finger moving up pulls the content up, further from its top.
    SetContentOffset(ContentOffset() + canvasDeltaY);
}

} // namespace eng
