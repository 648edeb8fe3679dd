/*
 * Adds a step to the auto player that reaches the advert's view through the plugin and reports
 * whether that view is on screen. The answer is false when a link in the chain is null or the root
 * is inactive, and true otherwise, even on passes where no tap was made.
 */
#include "Technologies/TzCrossSell/TzCrossSellBot.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzCrossSell/TzCrossSell.h"
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "play/AutoPlayer.h"

namespace TzCrossSellBot {
void Register() {
    AutoPlayer::RegisterScreenStep("cross-promotion", [](AutoPlayer&) {
        TzCrossSell* plugin = TechMgr::CrossSell();
        TzCrossSellPrefabScript* view = plugin ? plugin->prefabController.Get() : nullptr;
        eng::GameObject* root = view ? view->view.Get() : nullptr;
        if (!root || !root->activeInHierarchy()) return false;
        eng::GameObject* image = view->adImage.Get();
        eng::Button* close = view->closeBtn.Get();
        // The close button is pressed once the picture is fully in; one tap at a time.
        static double lastTap = -1;
        const double now = eng::Time::unscaledTime();
        const bool open = image && image->transform.localScale.x >= TzCrossSellPrefabScript::adImagefinalScale - 1e-3f;
        // A tap at 10.0 blocks the next until after 10.5. The time is kept across adverts, so now
        // < lastTap lets taps resume if the clock restarts. A failed TapOn leaves lastTap alone
        // and is retried on the next pass.
        if (open && close && (lastTap < 0 || now - lastTap > 0.5 || now < lastTap) && AutoPlayer::TapOn(*close->gameObject()))
            lastTap = now;
        return true;
    });
}
} // namespace TzCrossSellBot
