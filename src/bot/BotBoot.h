#pragma once
// The game's boot hooks with the bot on top: an application started with
// --autoplay gets its AutoPlayer once the game has set up its scene.
#include "platform/app/Application.h"

eng::GameHooks WithBot(eng::GameHooks hooks);
