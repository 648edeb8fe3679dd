/*
 * Checks the configured handler name and the Button once, at creation, and adds a click listener
 * only when both are right.
 */
#include "endless/CreateLevelInfinityButton.h"

#include "endless/CreateLevelInfinity.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

void CreateLevelInfinityButton::Awake() {
    if (call != "NewRun") {
        eng::Log::Error("[CreateLevelInfinityButton] unknown handler \"" + call + "\" on " + gameObject()->Path());
        return;
    }
    auto* button = gameObject()->GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("[CreateLevelInfinityButton] " + gameObject()->Path() + " has no Button");
        return;
    }
    // The controller is looked up at each click, not captured, so a click without one does
    // nothing.
    button->onClick.AddListener([] {
        if (CreateLevelInfinity* flow = CreateLevelInfinity::instance) flow->NewRun();
    });
}
