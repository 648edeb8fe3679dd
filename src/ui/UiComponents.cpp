#include "ui/UiComponents.h"

#include "ui/LevelMenu.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapSceneryAni.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"
#include "ui/TopAni.h"

void RegisterUiComponents(eng::ComponentRegistry& registry) {
    MapSceneryAni::Register();
    registry.Register<NoBlurCanvus>("NoBlurCanvus", [](NoBlurCanvus& c, eng::FieldReader& f) {
        f.Ref("MainCamera", c.MainCamera);
        f.Ref("ReviveGroup", c.ReviveGroup);
        f.Ref("ReviveText", c.ReviveText);
        f.Ref("ReviveBeer", c.ReviveBeer);
        f.Ref("ReviveBeerPart", c.ReviveBeerPart);
        f.Ref("ReviveButton", c.ReviveButton);
        f.Ref("NoReviveButton", c.NoReviveButton);
        f.Ref("BlandBoard", c.BlandBoard);
    });
    registry.Register<LiqueurCollection>("LiqueurCollection");
    registry.Register<LevelMenu>("LevelMenu");
    registry.Register<MapGroup>("MapGroup", [](MapGroup& c, eng::FieldReader& f) { f.Ref("Buttons", c.Buttons); });
    registry.Register<TopAni>("TopAni", [](TopAni& c, eng::FieldReader& f) { f.Read("CocktailType", c.CocktailType); });
}
