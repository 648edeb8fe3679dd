#pragma once
// A sprite of a world object, centred on the object and sized in world units.
// World sprites are drawn by the camera, in hierarchy order, stable-sorted by
// sortingOrder (camera-space canvases take part in the same sort).
#include "platform/Math.h"
#include "platform/scene/Component.h"

#include <string>

namespace eng {

class SpriteRenderer final : public Component {
public:
    /// sprite name under assets/art (no extension); empty = solid colour
    std::string sprite;
    Color color = Color::White();
    /// world units, before the object's scale
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;
    /// higher is drawn later (on top)
    int sortingOrder = 0;
};

} // namespace eng
