/*
 * Runs the click callbacks, but only while the button is interactable.
 */
#include "platform/ui/Button.h"

namespace eng {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

} // namespace eng
