#include "bot/PanelBot.h"

#include "core/GameScene.h"
#include "bot/AutoPlayer.h"
#include "bot/MapScreenBot.h"
#include "ui/NoBlurCanvus.h"

using Status = GameScene::StayInScene;

namespace {
Status Current() { return GameScene::instance ? GameScene::instance->SceneStatus : Status::Null; }
} // namespace

namespace PanelBot {
void Register() {
    // Rate us, the social page and cocktail posts are offers: closing declines them.
    // Each is closed with its close button, tapped as a player does.
    AutoPlayer::RegisterScreenStep("panels", [](AutoPlayer&) {
        if (Current() != Status::JohnOrFB) return false;
        if (!GameScene::changing) MapScreenBot::TapButtonCalling("closeJohnOrFB");
        return true;
    });
    AutoPlayer::RegisterScreenStep("postcard", [](AutoPlayer&) {
        if (Current() != Status::Share) return false;
        if (NoBlurCanvus* c = NoBlurCanvus::instance; c && c->PostCardWaiting())
            MapScreenBot::TapButtonCalling("MapUpAndUnlockNoShare");
        return true;
    });
    AutoPlayer::RegisterScreenStep("collection", [](AutoPlayer&) {
        if (Current() != Status::Collection) return false;
        if (!GameScene::changing) MapScreenBot::TapButtonCalling("closeLiqueurCollection");
        return true;
    });
}
} // namespace PanelBot
