#include "ui/UiComponents.h"

#include "ui/LevelMenu.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapSceneryAni.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"
#include "ui/NoBlurCanvusParts.h"
#include "ui/PanelBot.h"
#include "ui/PanelButton.h"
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
    registry.Register<LiqueurCollection>("LiqueurCollection", [](LiqueurCollection& c, eng::FieldReader& f) {
        f.Ref("CollectionBoard", c.CollectionBoard);
        f.Ref("LiqueurButton", c.LiqueurButton);
        f.Ref("LiqueurImage", c.LiqueurImage);
        f.Ref("BlankLiqueurImage", c.BlankLiqueurImage);
    });
    registry.Register<LevelMenu>("LevelMenu");
    registry.Register<MapGroup>("MapGroup", [](MapGroup& c, eng::FieldReader& f) { f.Ref("Buttons", c.Buttons); });
    registry.Register<TopAni>("TopAni", [](TopAni& c, eng::FieldReader& f) {
        f.Read("CocktailType", c.CocktailType);
        f.Ref("CupImage", c.CupImage);
        f.Ref("LiqueurText", c.LiqueurText);
        f.Ref("FireWork", c.FireWork);
        f.Ref("Liqueur", c.Liqueur);
        f.Ref("Item", c.Item);
    });
    // Panels, postcard and collection: their templates' parts, their buttons,
    // the level ball's win hook and the bot's steps.
    NoBlurCanvusParts::Register(registry);
    registry.Register<PanelButton>("PanelButton", [](PanelButton& c, eng::FieldReader& f) { f.Read("call", c.call); });
    TopAni::HookLevelBall();
    PanelBot::Register();
}
