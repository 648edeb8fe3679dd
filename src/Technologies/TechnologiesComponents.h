#pragma once
// Registers the service layer's behaviours with the component registry. The
// plugins are not listed: the host creates them.
#include "platform/scene/ComponentRegistry.h"

/// "TechMgr", for a layout that places the host's object itself.
void RegisterTechnologiesComponents(eng::ComponentRegistry& registry);
