#pragma once
// A UI image: an SVG sprite from assets/art, or a solid rectangle of the
// colour when the sprite name is empty. Filled images show part of the
// sprite: Vertical from the bottom edge up, Radial360 clockwise from the top.
#include "platform/ui/Graphic.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class PixelImage;

class Image final : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };

    /// sprite name under assets/art (no extension); empty = solid colour
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    /// shown part, 0..1 (clamped when drawn)
    float fillAmount = 1;
    /// fit the sprite inside the box at its own aspect
    bool preserveAspect = false;
    /// a decoded picture (a downloaded advert) drawn instead of the sprite when set
    std::shared_ptr<const PixelImage> picture;

    static std::optional<FillMethod> FillMethodFromName(std::string_view name);
};

} // namespace eng
