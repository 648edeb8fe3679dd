/*
 * Gives the auto player one step for each of three overlay screens. A step returns false unless
 * its own screen status is current; otherwise it closes that screen, or waits, and returns true.
 */
#include "ui/PanelBot.h"

#include "core/GameScene.h"
#include "play/AutoPlayer.h"
#include "ui/LiqueurCollection.h"
#include "ui/NoBlurCanvus.h"

using Status = GameScene::StayInScene;

namespace {
Status Current() { return GameScene::instance ? GameScene::instance->SceneStatus : Status::Null; }
} // namespace

namespace PanelBot {
void Register() {
    // Rate us, the social page and cocktail posts are offers: closing declines them.
    AutoPlayer::RegisterScreenStep("panels", [](AutoPlayer&) {
        if (Current() != Status::JohnOrFB) return false;
        // While a change is running the close is held back, yet the step still returns true.
        if (!GameScene::changing)
            if (NoBlurCanvus* c = NoBlurCanvus::instance) c->closeJohnOrFB();
        return true;
    });
    AutoPlayer::RegisterScreenStep("postcard", [](AutoPlayer&) {
        if (Current() != Status::Share) return false;
        // The postcard is dismissed only once the canvas reports it waiting.
        if (NoBlurCanvus* c = NoBlurCanvus::instance; c && c->PostCardWaiting()) c->MapUpAndUnlockNoShare();
        return true;
    });
    AutoPlayer::RegisterScreenStep("collection", [](AutoPlayer&) {
        if (Current() != Status::Collection) return false;
        if (!GameScene::changing)
            if (LiqueurCollection* c = LiqueurCollection::instance) c->closeLiqueurCollection();
        return true;
    });
}
} // namespace PanelBot
