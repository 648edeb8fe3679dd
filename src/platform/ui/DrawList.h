#pragma once
// What one frame shows, in drawing order, for the renderer to turn into
// device calls. First the camera layer: world sprites through the main camera
// and camera-space canvases, stable-sorted together by sorting order (a
// canvas moves as one block, by its sortOrder; ties keep hierarchy order);
// the renderer blurs this layer when the camera post-process is on. Then the
// overlay layer: overlay canvases by sortOrder, drawn sharp.
//
// Within a canvas the hierarchy order is the draw order (parents under their
// children, earlier siblings under later ones). Inactive objects, disabled
// components and anything whose alpha ends at 0 are left out.
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Camera;
class GameObject;
class World;

enum class DrawLayer { Camera, Overlay };

struct DrawText {
    std::string text;
    /// pixels (layout size times the screen scale and the object's scale)
    float fontSize = 0;
    /// pixels per layout unit for <size=N> tags, the object's scale included
    float tagScale = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// the box size in pixels (its corners are the item's corners)
    Vec2 box{};
    bool richText = true;
    bool bold = false;
    bool wrap = true;
    /// the object's scale within its canvas (x, y); the text breaks its
    /// lines as it would at scale 1, so a pop-in does not re-wrap it
    Vec2 restScale{1, 1};
    float lineSpacing = 1;
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    /// pixels, x right and y down
    Vec2 shadowOffset{};

    bool operator==(const DrawText&) const = default;
};

struct DrawItem {
    enum class Kind { Image, Text };
    /// An axis-aligned rectangle in pixels, (0, 0) top-left.
    struct Clip {
        float x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Clip&) const = default;
    };

    Kind kind = Kind::Image;
    DrawLayer layer = DrawLayer::Camera;
    /// pixels, y down: the image's top-left, top-right, bottom-right and
    /// bottom-left as it is to be textured (a flipped sprite has them swapped)
    std::array<Vec2, 4> corners{};
    /// sprite under assets/art; empty = solid rectangle of the colour
    std::string sprite;
    /// with every alpha multiplied in (group alphas, button tints)
    Color color = Color::White();
    Image::FillMethod fill = Image::FillMethod::None;
    float fillAmount = 1;
    bool preserveAspect = false;
    /// a decoded picture drawn instead of the sprite
    std::shared_ptr<const PixelImage> picture;
    /// Kind::Text only
    DrawText text;
    /// drawing is limited to clip when set (scroll views)
    bool clipped = false;
    Clip clip;
    /// the object drawn, valid until the end of the frame
    const GameObject* object = nullptr;

    /// Draws the same pixels (and is the same object's).
    bool operator==(const DrawItem&) const = default;
};

class DrawList {
public:
    /// Rebuilds the list from the world, through its main camera (no camera:
    /// no world sprites).
    void Build(const World& world);
    void Build(const World& world, const Camera* camera, bool all = false);
    /// Build() with what is hidden now as well: inactive objects, disabled
    /// graphics and transparent ones, opaque at their present place and
    /// size, a zero scale taken as one. What a screen may show next, for
    /// rasterising ahead.
    void BuildAll(const World& world);

    const std::vector<DrawItem>& Items() const { return m_items; }
    /// Items [0, n) are the camera layer, the rest the overlay.
    size_t CameraItemCount() const { return m_cameraCount; }
    /// The camera's background colour (black without a camera).
    Color Background() const { return m_background; }

    /// Draws the same pixels.
    bool operator==(const DrawList&) const = default;

private:
    std::vector<DrawItem> m_items;
    size_t m_cameraCount = 0;
    Color m_background = Color::Black();
};

} // namespace eng
