#pragma once
// Registers the effects of level play (dark areas, flashes, smoke, rings, the
// camera blur) and sets the level flow's flash hook.
#include "platform/scene/ComponentRegistry.h"

void RegisterEffectComponents(eng::ComponentRegistry& registry);
