/*
 * Maps the exact, case-sensitive name of a fill method to its enum value; an unknown name gives
 * nullopt.
 */
#include "platform/ui/Image.h"

namespace eng {

std::optional<Image::FillMethod> Image::FillMethodFromName(std::string_view name) {
    if (name == "None") return FillMethod::None;
    if (name == "Horizontal") return FillMethod::Horizontal;
    if (name == "Vertical") return FillMethod::Vertical;
    if (name == "Radial360") return FillMethod::Radial360;
    return std::nullopt;
}

} // namespace eng
