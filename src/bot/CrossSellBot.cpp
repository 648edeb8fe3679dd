/*
 * Registers a step that walks from the plugin to its prefab script to the view's root, and gives
 * up the frame when a link is null or the root is inactive.
 */
#include "bot/CrossSellBot.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "bot/AutoPlayer.h"

namespace CrossSellBot {
void Register() {
    AutoPlayer::RegisterScreenStep("cross-promotion", [](AutoPlayer&) {
        TzCrossSell* plugin = TechMgr::CrossSell();
        TzCrossSellPrefabScript* view = plugin ? plugin->prefabController.Get() : nullptr;
        eng::GameObject* root = view ? view->view.Get() : nullptr;
        if (!root || !root->activeInHierarchy()) return false;
        eng::GameObject* image = view->adImage.Get();
        eng::Button* close = view->closeBtn.Get();
        // The close button is pressed once the picture is fully in.
        const bool open = image && image->transform.localScale.x >= TzCrossSellPrefabScript::adImagefinalScale - 1e-3f;
        // A missing image counts as not open. The frame is claimed whether or not the tap went
        // out, so a refused tap is tried again later.
        if (open && close) AutoPlayer::TapOnPaced(*close->gameObject());
        return true;
    });
}
} // namespace CrossSellBot
