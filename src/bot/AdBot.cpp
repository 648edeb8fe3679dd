/*
 * Registers a step that claims the frame while a page is shown, even when it has no close button
 * or the paced tap is refused.
 */
#include "bot/AdBot.h"

#include "platform/ads/AdOverlay.h"
#include "platform/scene/GameObject.h"
#include "bot/AutoPlayer.h"

namespace AdBot {
void Register() {
    AutoPlayer::RegisterScreenStep("advert", [](AutoPlayer&) {
        eng::AdOverlay* page = eng::AdOverlay::ShownPage();
        if (!page) return false;
        if (eng::GameObject* close = page->CloseButton()) AutoPlayer::TapOnPaced(*close);
        return true;
    });
}
} // namespace AdBot
