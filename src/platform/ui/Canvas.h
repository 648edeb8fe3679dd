#pragma once
// A UI canvas: the root of a tree of UI objects laid out in layout units on
// the whole screen, (0, 0) at the centre. Camera-space canvases are drawn with
// the game layer (and blurred with it by the camera post-process), sorted
// among the world's sprites by sortOrder; overlay canvases are drawn sharp on
// top of everything, by sortOrder. Hit tests go overlay first.
//
// The canvas drives its own transform: at the world origin, unrotated, at
// 0.01 world units per layout unit. World positions of UI objects therefore
// read in world units, as on the game camera that shows 22.72 units of height.
#include "platform/scene/Component.h"

#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class World;

enum class CanvasSpace { Camera, Overlay };

class Canvas final : public Component {
public:
    /// draw and hit order among canvases of the same space; higher is on top
    int sortOrder = 0;
    /// Camera: with the game layer; Overlay: sharp, over everything
    CanvasSpace space = CanvasSpace::Overlay;

    void Awake() override;
    void OnEnable() override;

    /// The canvas whose tree holds the object (nearest ancestor or self), or null.
    static Canvas* Of(const GameObject* o);
    /// Canvases of active objects with the component enabled, in hierarchy
    /// order; a canvas inside another one's tree belongs to that tree.
    static std::vector<Canvas*> AllIn(const World& world);
    static std::optional<CanvasSpace> SpaceFromName(std::string_view name);

private:
    void DriveTransform();
};

} // namespace eng
