#pragma once
// Registers level play's behaviours with the component registry.
#include "platform/scene/ComponentRegistry.h"

#include <string>
#include <vector>

void RegisterPlayComponents(eng::ComponentRegistry& registry);
/// Reads a list of template names under `key` (a missing key leaves the list empty).
void ReadTemplateList(eng::FieldReader& f, const std::string& key, std::vector<eng::TemplateRef>& out);
