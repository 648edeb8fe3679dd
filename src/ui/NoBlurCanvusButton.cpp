/*
 * Turns the operation name set on a scene button into a click handler: Awake looks the name up in
 * a fixed table of member functions, and a click calls the match on the canvas.
 */
#include "ui/NoBlurCanvusButton.h"

#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "ui/NoBlurCanvus.h"

#include <map>

void NoBlurCanvusButton::Awake() {
    using Op = void (NoBlurCanvus::*)();
    static const std::map<std::string, Op> ops = {
        {"CloseHome", &NoBlurCanvus::CloseHome},       {"OpenHome", &NoBlurCanvus::OpenHome},
        {"MapUp", &NoBlurCanvus::MapUp},               {"MapDown", &NoBlurCanvus::MapDown},
        {"MapToUnlockMap", &NoBlurCanvus::MapToUnlockMap}, {"OpenOptionBoard", &NoBlurCanvus::OpenOptionBoard},
        {"OpenEndless", &NoBlurCanvus::OpenEndless},
    };
    auto* button = gameObject()->GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("[NoBlurCanvusButton] " + gameObject()->Path() + " has no Button");
        return;
    }
    auto it = ops.find(call);
    if (it == ops.end()) {
        eng::Log::Error("[NoBlurCanvusButton] unknown operation \"" + call + "\" on " + gameObject()->Path());
        return;
    }
    Op op = it->second;
    // The instance is read at click time, not here, so the button may wake before the canvas; a
    // click with no canvas does nothing.
    button->onClick.AddListener([op] {
        if (NoBlurCanvus* c = NoBlurCanvus::instance) (c->*op)();
    });
}
