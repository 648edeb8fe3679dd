/*
 * Works out group settings by climbing from an object to its root on each call, so a changed group
 * counts at once.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/GameObject.h"

namespace eng {

float CanvasGroup::AlphaOf(const GameObject* o) {
    float a = 1;
    for (; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject* o) {
    for (; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject* o) {
    for (; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

} // namespace eng
