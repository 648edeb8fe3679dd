/*
 * Checks the configured handler name once as the object wakes, then adds a click listener that
 * picks the handler by that name. A name kept for debug builds deactivates the object in a release
 * build; another unknown name, or an object without a Button, is logged and left unbound. The
 * level flow is looked up at click time, so a click without one does nothing.
 */
#include "play/CreateLevelButton.h"

#include "play/CreateLevel.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

bool CreateLevelButton::DebugOnly(const std::string& name) { return name == "FastWin" || name == "FastLose"; }

bool CreateLevelButton::Known(const std::string& name) {
#ifndef NDEBUG
    if (DebugOnly(name)) return true;
#endif
    return name == "reviveButton" || name == "noReviveButton";
}

void CreateLevelButton::Awake() {
    const std::string op = call;
    if (!Known(op)) {
        // Reached only in a release build: in a debug build Known has already accepted these
        // names.
        if (DebugOnly(op)) {
            gameObject()->SetActive(false);
            return;
        }
        eng::Log::Error("[CreateLevelButton] unknown handler \"" + op + "\" on " + gameObject()->Path());
        return;
    }
    auto* button = gameObject()->GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("[CreateLevelButton] " + gameObject()->Path() + " has no Button");
        return;
    }
    // The name is captured by value, so changing call later does not alter the binding.
    button->onClick.AddListener([op] {
        CreateLevel* flow = CreateLevel::instance;
        if (!flow) return;
        if (op == "reviveButton") flow->reviveButton();
        else if (op == "noReviveButton") flow->noReviveButton();
#ifndef NDEBUG
        else if (op == "FastWin") flow->FastWin();
        else if (op == "FastLose") flow->FastLose();
#endif
    });
}
