#pragma once
// Registers endless mode's behaviours with the component registry.
#include "platform/scene/ComponentRegistry.h"

void RegisterEndlessComponents(eng::ComponentRegistry& registry);
