#pragma once
// The drawing and hit-testing parts of one object, found in one pass over its
// components (the draw list and the hit test visit every object each frame,
// so repeated GetComponent scans add up).
namespace eng {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class ScrollRect;
class Shadow;
class SpriteRenderer;

struct UiParts {
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    Graphic* graphic = nullptr;
    Shadow* shadow = nullptr;
    Canvas* canvas = nullptr;
    SpriteRenderer* sprite = nullptr;

    /// The first component of each kind, disabled ones included.
    static UiParts Of(const GameObject* o);
};

} // namespace eng
