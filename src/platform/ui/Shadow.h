#pragma once
// A soft offset shadow for the Graphic on the same object: an image gets a
// copy in the effect colour drawn under it, a text gets its shadow switched
// on with these values.
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class Shadow final : public Component {
public:
    /// colour of the copy with alpha
    Color effectColor{0, 0, 0, 0.5f};
    /// offset in layout units, x right and y up
    Vec2 effectDistance{4, -4};
};

} // namespace eng
