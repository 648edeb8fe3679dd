#pragma once
// A vertical scroll view: its box is the viewport, which clips what is drawn
// and hit inside it; `content` (a child box, usually taller) slides up and
// down within it. Offsets are measured from the top: 0 shows the top of the
// content, ScrollRange() its bottom. Dragging moves the content with the
// finger, clamped at both ends (no spring, no fling).
#include "platform/ui/RectTransform.h"

namespace eng {

class ScrollRect final : public Component {
public:
    /// the sliding box; its parent should be the scroll view or a box filling it
    Handle<RectTransform> content;
    /// scrolling by drag on or off (code can always scroll)
    bool vertical = true;

    /// How far the content can move, layout units (0 when it fits).
    float ScrollRange() const;
    /// Offset of the content from the top, layout units, 0..ScrollRange().
    float ContentOffset() const;
    void SetContentOffset(float offset);

    /// 1 shows the top, 0 the bottom (clamped); 1 when the content fits.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    /// Moves the content by a finger's motion (canvas units, y up), clamped.
    void Drag(float canvasDeltaY);

private:
    struct Geometry {
        float viewTop = 0, viewHeight = 0, contentHeight = 0, topFromPosition = 0;
        bool ok = false;
    };
    Geometry Measure() const;
};

} // namespace eng
