#pragma once
// Settings for a whole UI subtree: alpha multiplies every graphic below;
// interactable false disables every button and trigger below; blocksRaycasts
// false lets presses pass through every graphic below.
#include "platform/scene/Component.h"

namespace eng {

class GameObject;

class CanvasGroup final : public Component {
public:
    /// 0..1, multiplies the alpha of every graphic in the subtree
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Product of the alphas of the enabled groups on the object and its ancestors.
    static float AlphaOf(const GameObject* o);
    /// False when an enabled group on the object or an ancestor says so.
    static bool InteractableOf(const GameObject* o);
    static bool BlocksRaycastsOf(const GameObject* o);
};

} // namespace eng
