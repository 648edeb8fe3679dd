#include "Technologies/TechnologiesComponents.h"

#include "Technologies/TechMgr.h"

void RegisterTechnologiesComponents(eng::ComponentRegistry& registry) { registry.Register<TechMgr>("TechMgr"); }
