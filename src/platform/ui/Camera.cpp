/*
 * Picks the camera a world is seen through and converts between world units and screen pixels.
 * Both conversions share one scale and one centre, so each undoes the other.
 */
#include "platform/ui/Camera.h"

#include "platform/scene/World.h"
#include "platform/ui/Screen.h"

namespace eng {

namespace {
// Depth first through active objects only.
void Find(GameObject* o, Camera*& first, Camera*& tagged) {
    // An inactive object hides its whole subtree, and a tagged find ends the search.
    if (tagged || !o->activeSelf()) return;
    if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) {
        if (!first) first = c;
        if (o->tag == "MainCamera") tagged = c;
    }
    for (GameObject* child : o->Children()) Find(child, first, tagged);
}
} // namespace

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (GameObject* root : world.Roots()) {
        Find(root, first, tagged);
        if (tagged) return tagged;
    }
    return first;
}

float Camera::PixelsPerWorldUnit() const {
    // The floor keeps a zero or negative size from dividing by zero or flipping the view.
    float half = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return static_cast<float>(Screen::Height()) / (2 * half);
}

Vec2 Camera::Center() const { return transform().position().xy(); }

Vec2 Camera::WorldToScreen(Vec2 world) const {
    float p = PixelsPerWorldUnit();
    Vec2 c = Center();
    // At 100 pixels per unit, a point one unit above the centre lands 100 pixels higher, at a
    // smaller y.
    return {Screen::Width() * 0.5f + (world.x - c.x) * p, Screen::Height() * 0.5f - (world.y - c.y) * p};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
    float p = PixelsPerWorldUnit();
    Vec2 c = Center();
    return {c.x + (pixel.x - Screen::Width() * 0.5f) / p, c.y - (pixel.y - Screen::Height() * 0.5f) / p};
}

} // namespace eng
