/*
 * Registers an autoplay step that returns true while an ad page is shown, tap or no tap, and false
 * once there is none.
 */
#include "Technologies/TzAd/TzAdBot.h"

#include "platform/Time.h"
#include "platform/ads/AdOverlay.h"
#include "platform/scene/GameObject.h"
#include "play/AutoPlayer.h"

namespace TzAdBot {
void Register() {
    AutoPlayer::RegisterScreenStep("advert", [](AutoPlayer&) {
        eng::AdOverlay* page = eng::AdOverlay::ShownPage();
        if (!page) return false;
        // A tap takes two frames to land; one at a time.
        static double lastTap = -1;
        const double now = eng::Time::unscaledTime();
        eng::GameObject* close = page->CloseButton();
        // Only a tap that TapOn accepts restarts the half-second wait, so a refused one is retried
        // on the next call.
        if (close && (lastTap < 0 || now - lastTap > 0.5 || now < lastTap) && AutoPlayer::TapOn(*close)) lastTap = now;
        return true;
    });
}
} // namespace TzAdBot
