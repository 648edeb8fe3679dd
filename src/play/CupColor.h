#pragma once
// Paints a floor in the current map's colours: the start floor and the top
// floor in their own, every other floor in the "not reached yet" pair, and
// greys them all when a try is lost. A picture's shadow is its child "Shadow".
#include "platform/scene/Component.h"

namespace eng {
class GameObject;
}

class CupColor final : public eng::Behaviour {
public:
    static inline CupColor* instance = nullptr;

    void Start() override { instance = this; }

    static void ColorTheCup(eng::GameObject* floor);
    static void ColorFirstOrLastCup(eng::GameObject* floor, bool ifTop);
    static void GrayScaleTheCup(eng::GameObject* floor);
};
