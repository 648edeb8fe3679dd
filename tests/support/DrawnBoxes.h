#pragma once
// Where the frame puts what it draws, in pixels (y down): the box of each
// draw item and, for a text, the box its laid-out glyph runs fill, laid out
// as the renderer lays them out. For tests that check what covers what and
// that texts stay inside their panels.
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/DrawList.h"

#include <algorithm>

namespace eng::test {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

inline Box BoxOf(const DrawItem& it) {
    Box b{it.corners[0].x, it.corners[0].y, it.corners[0].x, it.corners[0].y};
    for (const Vec2& c : it.corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

/// Overlap of more than half a pixel both ways.
inline bool Overlap(const Box& a, const Box& b) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > 0.5f && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 0.5f;
}

/// `inner` lies within `outer`, give or take half a pixel.
inline bool Inside(const Box& inner, const Box& outer) {
    return inner.x0 >= outer.x0 - 0.5f && inner.y0 >= outer.y0 - 0.5f && inner.x1 <= outer.x1 + 0.5f &&
           inner.y1 <= outer.y1 + 0.5f;
}

inline bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

/// The laid-out text of a text item, as the renderer would draw it.
inline TextLayout LayoutOf(const DrawItem& it) {
    return TextLayout::Build(SceneRenderer::Current()->Fonts(), it.text.text, SceneRenderer::LayoutDefOf(it));
}

/// What a text item covers: the union of its glyph runs; other items: their box.
inline Box InkOf(const DrawItem& it) {
    const Box box = BoxOf(it);
    if (it.kind != DrawItem::Kind::Text || !SceneRenderer::Current()) return box;
    const TextLayout layout = LayoutOf(it);
    if (layout.Runs().empty()) return box;
    Box ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& r : layout.Runs()) {
        ink.x0 = std::min(ink.x0, box.x0 + r.x);
        ink.y0 = std::min(ink.y0, box.y0 + r.y);
        ink.x1 = std::max(ink.x1, box.x0 + r.x + r.w);
        ink.y1 = std::max(ink.y1, box.y0 + r.y + r.h);
    }
    return ink;
}

} // namespace eng::test
