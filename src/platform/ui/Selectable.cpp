/*
 * Derives a control's usability and tint from its switches and pressed flag, and links the target
 * graphic to it as its tint source.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace eng {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    // Tested before the pressed flag, so a control held down while its group turns off shows
    // disabledColor, not pressedColor.
    if (!interactable || !CanvasGroup::InteractableOf(gameObject())) return disabledColor;
    return m_pressed ? pressedColor : normalColor;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(gameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable() { RelinkTarget(); }

// Drops a press in progress, so the control does not return with the pressed tint.
void Selectable::OnDisable() { m_pressed = false; }

void Selectable::RelinkTarget() {
    if (Graphic* g = targetGraphic.Get()) g->SetTintSource(this);
}

std::optional<Selectable::Transition> Selectable::TransitionFromName(std::string_view name) {
    if (name == "None") return Transition::None;
    if (name == "ColorTint") return Transition::ColorTint;
    return std::nullopt;
}

} // namespace eng
