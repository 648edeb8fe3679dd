#pragma once
// Registers the application core's behaviours with the component registry.
#include "platform/scene/ComponentRegistry.h"

/// "TzRoot" (first object of the game scene), "GameMgr", "GameScene",
/// "Audios", "OptionBoard", "HomeScene", "Scenes".
void RegisterCoreComponents(eng::ComponentRegistry& registry);
