#pragma once
// The layout box of a UI object, in layout units. The object's Transform
// stays the truth for its position (relative to the parent's pivot, as for
// every object); the box adds a size, a pivot inside the box and anchors in
// the parent's box. Where the anchors of an axis differ the box is stretched:
// its size on that axis is the parent's share plus sizeDelta.
//
// "Canvas space" is the local space of the object carrying the Canvas: layout
// units, (0, 0) at the screen centre, y up.
#include "platform/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <array>

namespace eng {

/// An axis-aligned box in some local space, layout units.
struct LayoutRect {
    float xMin = 0, yMin = 0, width = 0, height = 0;
    Vec2 Min() const { return {xMin, yMin}; }
    Vec2 Max() const { return {xMin + width, yMin + height}; }
    Vec2 Center() const { return {xMin + width * 0.5f, yMin + height * 0.5f}; }
    /// Edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMin + width && p.y >= yMin && p.y <= yMin + height; }
};

class RectTransform final : public Component {
public:
    /// size in layout units; on a stretched axis, what is added to the parent's share
    Vec2 sizeDelta{100, 100};
    /// point of the box at the object's position, 0..1 from the bottom-left
    Vec2 pivot{0.5f, 0.5f};
    /// box corners in the parent's box, 0..1 from its bottom-left
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    /// Width and height in layout units, stretched axes taken from the parent.
    Vec2 Size() const;
    /// The same for a parent box of the given size.
    Vec2 SizeIn(Vec2 parentSize) const;
    /// The box relative to the object's position (its pivot), layout units.
    LayoutRect Rect() const;

    /// The pivot's offset from the anchor point in the parent's box (layout units).
    Vec2 AnchoredPosition() const;
    /// Moves the object (its local position) so the pivot sits that far from the anchor point.
    void SetAnchoredPosition(Vec2 anchored);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

    /// Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> CanvasCorners() const;
    /// Whether a canvas-space point lies in the box, with every rotation and
    /// scale of the chain applied.
    bool Contains(Vec2 canvasPoint) const;

    /// Local-to-canvas map of any object (the canvas object maps to identity;
    /// an object under no canvas gets its world map).
    static Affine CanvasMatrixOf(const GameObject* o);
    /// Box size of any object: a canvas has the screen's canvas size; an
    /// object without a RectTransform fills its parent.
    static Vec2 SizeOf(const GameObject* o);
    /// The box of any object relative to its position, as Rect().
    static LayoutRect RectOf(const GameObject* o);
    static LayoutRect RectFor(const RectTransform* rt, Vec2 parentSize);
};

} // namespace eng
