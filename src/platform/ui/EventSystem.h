#pragma once
// UI input, run at its place in the frame (World::onUiInput). Each press is
// hit-tested topmost first: overlay canvases above camera-space ones, higher
// sortOrder above lower, and within a canvas later siblings and children
// above earlier ones. Only the top graphic counts: when neither it nor an
// ancestor handles presses it blocks them (a dimmer). The handler is the
// first object from the hit upwards with a button, input field or event
// trigger; a handler that is not interactable swallows the press.
//   press:   EventTrigger PointerDown entries; the control looks pressed
//   release: EventTrigger PointerUp; a click (Button onClick, InputField
//            focus, PointerClick entries) when released over the same handler
// A press in a scroll view that moves further than dragThreshold becomes a
// scroll and clicks nothing. Typed text goes to the focused input field.
#include "platform/Math.h"
#include "platform/scene/Object.h"

#include <string>
#include <vector>

namespace eng {

class Canvas;
class GameObject;
class Graphic;
class ScrollRect;
class World;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// Becomes the world's UI input step and the current event system.
    void Install();
    /// One frame of UI input from the input module's touches and text.
    void Process();

    /// Raycast targets under a canvas-space point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 canvasPoint) const;
    /// Whether a touch of this frame (any, or that finger) lies over a raycast target.
    bool IsPointerOverUi(int fingerId = -1) const;
    /// The object that a press at this canvas-space point would reach, or
    /// null when nothing or a blocker (a dimmer) is on top there.
    GameObject* HandlerAt(Vec2 canvasPoint) const;
    /// Where a player presses `target`: the centre of its box, canvas space.
    /// False with a reason when that point is off screen, the object is
    /// inactive or not interactable, or something else takes the press there.
    bool AimAt(const GameObject& target, Vec2& canvasPoint, std::string& why) const;

    /// pixels a press in a scroll view moves before it scrolls
    float dragThreshold = 10;

    /// The installed event system, or null.
    static EventSystem* Current();
    /// The world whose UI input it runs.
    World& world() const { return m_world; }

private:
    struct Pointer {
        int finger = 0;
        Handle<GameObject> press;
        Handle<ScrollRect> scroll;
        Vec2 start{};
        bool dragging = false;
    };

    Pointer* Find(int finger);
    void Press(int finger, Vec2 pixel, Vec2 canvas);
    void Move(int finger, Vec2 pixel, Vec2 canvas, Vec2 deltaPixels);
    void Release(int finger, Vec2 canvas, bool canceled);
    GameObject* TopHandler(Vec2 canvas) const;

    World& m_world;
    std::vector<Pointer> m_pointers;
};

} // namespace eng
