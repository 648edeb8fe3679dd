#include "Technologies/TechnologiesComponents.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAdBot.h"

void RegisterTechnologiesComponents(eng::ComponentRegistry& registry) {
    registry.Register<TechMgr>("TechMgr");
    // First of the bot's steps: a shown advert covers every screen.
    TzAdBot::Register();
}
