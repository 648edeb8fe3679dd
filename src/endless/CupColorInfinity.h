#pragma once
// Colours the endless cups in a fixed cycle of 16 colours: each
// cup the generator builds takes the next colour, and the 17th wraps to the
// first. The cycle is never reset by the generator.
#include "platform/Math.h"
#include "platform/scene/Component.h"

#include <array>

namespace eng {
class GameObject;
}

class CupColorInfinity final : public eng::Behaviour {
public:
    static inline CupColorInfinity* instance = nullptr;
    /// Index of the next colour.
    int whichColorNow = 0;
    /// The cycle, red to orange round the colour wheel; the scene may replace it.
    std::array<eng::Color, 16> ColorList = DefaultColors();

    static std::array<eng::Color, 16> DefaultColors();

    /// Published at creation as well as in the first frame: the generator's
    /// opening routine colours its first cups at the end of the first frame.
    void Awake() override { instance = this; }
    void Start() override { instance = this; }
    void OnDestroy() override;

    /// The floor's cup picture (FloorData.CupImage) takes the next colour.
    void ColorTheCup(eng::GameObject* floor);
};
