#include "Technologies/TechnologiesComponents.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAdBot.h"
#include "Technologies/TzCrossSell/TzCrossSellBot.h"
#include "Technologies/TzCrossSell/TzCrossSellPrefabScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

void RegisterTechnologiesComponents(eng::ComponentRegistry& registry) {
    registry.Register<TechMgr>("TechMgr");
    registry.Register<TzCrossSellPrefabScript>("TzCrossSellPrefabScript", [](TzCrossSellPrefabScript& c,
                                                                             eng::FieldReader& f) {
        f.Ref("canvas", c.canvas);
        f.Ref("view", c.view);
        f.Ref("darkenPanel", c.darkenPanel);
        f.Ref("adImage", c.adImage);
        f.Ref("closeBtn", c.closeBtn);
        f.Ref("openBtn", c.openBtn);
    });
    // First of the bot's steps: a shown advert covers every screen.
    TzAdBot::Register();
    TzCrossSellBot::Register();
}
