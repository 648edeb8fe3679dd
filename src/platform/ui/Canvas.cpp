/*
 * Places root canvases in the world and finds canvases, either upwards from an object or downwards
 * from the world's roots. The transform is set again on each enable, so changes made to it in
 * between do not last.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/World.h"
#include "platform/ui/Screen.h"

namespace eng {

void Canvas::Awake() { DriveTransform(); }
void Canvas::OnEnable() { DriveTransform(); }

void Canvas::DriveTransform() {
    // A canvas placed under another object keeps the transform it was given.
    if (gameObject()->Parent()) return;
    Transform& t = transform();
    float s = 1.f / Screen::kLayoutPerWorld;
    // Only z is left as it was set.
    t.localPosition = {0, 0, t.localPosition.z};
    t.localRotation = 0;
    t.localScale = {s, s, 1};
}

Canvas* Canvas::Of(const GameObject* o) {
    // The enabled state is not looked at, so a disabled canvas is returned too.
    for (; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
void Collect(GameObject* o, std::vector<Canvas*>& out) {
    if (!o->activeSelf()) return;
    if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        // Ends the descent, so nested canvases are not listed; below a disabled canvas the search
        // goes on.
        return;
    }
    for (GameObject* child : o->Children()) Collect(child, out);
}
} // namespace

std::vector<Canvas*> Canvas::AllIn(const World& world) {
    std::vector<Canvas*> out;
    for (GameObject* root : world.Roots()) Collect(root, out);
    return out;
}

std::optional<CanvasSpace> Canvas::SpaceFromName(std::string_view name) {
    if (name == "camera" || name == "Camera") return CanvasSpace::Camera;
    if (name == "overlay" || name == "Overlay") return CanvasSpace::Overlay;
    return std::nullopt;
}

} // namespace eng
