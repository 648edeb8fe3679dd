#pragma once
// The orthographic game camera: its object's position is the view centre and
// it shows 2 * orthographicSize world units of screen height. World y is up,
// screen pixels are y down.
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace eng {

class World;

class Camera final : public Component {
public:
    /// half the view height, world units
    float orthographicSize = 11.36f;
    Color backgroundColor = Color::Black();

    /// The active camera of the world: the first one tagged "MainCamera",
    /// else the first active one in hierarchy order; null when there is none.
    static Camera* Main(const World& world);

    /// Screen pixels per world unit.
    float PixelsPerWorldUnit() const;
    Vec2 Center() const;
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 pixel) const;
};

} // namespace eng
