#pragma once
// Ease curves: plain functions from progress 0..1 to eased 0..1 (back and
// elastic curves overshoot). Every curve maps 0 to 0 and 1 to 1 exactly.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);
/// "OutBack", "InOutSine", ... as data files name them.
std::optional<Ease> EaseFromName(std::string_view name);

} // namespace eng
