/*
 * Turns the configured operation name into a click listener that looks the hub view up on each
 * click, so a click without a view does nothing.
 */
#include "core/GameSceneButton.h"

#include "core/GameScene.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"

void GameSceneButton::Awake() {
    auto* button = gameObject()->GetComponent<eng::Button>();
    if (!button) {
        eng::Log::Error("[GameSceneButton] " + gameObject()->Path() + " has no Button");
        return;
    }
    std::string op = call;
    // Unknown names must stop here, since the listener's last branch runs GoHome for whatever is
    // left.
    if (op != "Clicky" && op != "GoMenuOrHome" && op != "GoHome") {
        eng::Log::Error("[GameSceneButton] unknown operation \"" + op + "\" on " + gameObject()->Path());
        return;
    }
    button->onClick.AddListener([op] {
        GameScene* view = GameScene::instance;
        if (!view) return;
        if (op == "Clicky") view->Clicky();
        else if (op == "GoMenuOrHome") view->GoMenuOrHome();
        else view->GoHome();
    });
}
