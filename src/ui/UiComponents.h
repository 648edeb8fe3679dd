#pragma once
// Registers the menus' and overlays' behaviours with the component registry.
#include "platform/scene/ComponentRegistry.h"

void RegisterUiComponents(eng::ComponentRegistry& registry);
