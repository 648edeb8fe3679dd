/*
 * Chains the bot's attachment after whatever beforeSceneLoad hook the game already set.
 */
#include "bot/BotBoot.h"

#include "bot/AutoPlayer.h"

eng::GameHooks WithBot(eng::GameHooks hooks) {
    hooks.beforeSceneLoad = [boot = std::move(hooks.beforeSceneLoad)] {
        if (boot) boot();
        AutoPlayer::AttachIfAsked();
    };
    return hooks;
}
