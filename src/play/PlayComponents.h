#pragma once
// Registers level play's behaviours with the component registry.
#include "platform/scene/ComponentRegistry.h"

void RegisterPlayComponents(eng::ComponentRegistry& registry);
