/*
 * Tells the component registry how to build the menu, overlay and win-animation behaviours. Each
 * entry pairs a type name with a function that copies named fields from the reader into a
 * component, so the strings are keys that must match the data. Scenery and overlay parts register
 * themselves through their own Register calls. The last step installs the callback that links the
 * level ball to the top cup's animation, so this function has to run before a ball can land.
 */
#include "ui/UiComponents.h"

#include "ui/LevelMenu.h"
#include "ui/LiqueurCollection.h"
#include "ui/MapSceneryAni.h"
#include "ui/MapGroup.h"
#include "ui/NoBlurCanvus.h"
#include "ui/NoBlurCanvusButton.h"
#include "ui/NoBlurCanvusParts.h"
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
        f.Ref("TapText", c.TapText);
        f.Ref("EndlessButton", c.EndlessButton);
        f.Ref("TitleText", c.TitleText);
        f.Ref("BlandButton", c.BlandButton);
        f.Ref("LeftRightButton", c.LeftRightButton);
        f.Ref("BlockLock", c.BlockLock);
        f.Ref("BlockText", c.BlockText);
        f.Read("changeSpeed", c.changeSpeed);
    });
    registry.Register<LevelMenu>("LevelMenu", [](LevelMenu& c, eng::FieldReader& f) {
        std::vector<std::string> sprites;
        f.Read("MapBgSprite", sprites);
        // Stops at the shorter of the two lists: extra names are ignored, and slots without a name
        // keep what the component already had.
        for (size_t i = 0; i < sprites.size() && i < c.MapBgSprite.size(); ++i) c.MapBgSprite[i] = sprites[i];
        f.Ref("Bg1", c.Bg1);
        f.Ref("Bg2", c.Bg2);
        // SceneryRoot0..8 by map index; MapN_All by map number.
        for (int m = 0; m < 9; ++m) {
            // The two names count differently: m = 0 reads SceneryRoot0 and Map1_All, m = 8 reads
            // SceneryRoot8 and Map9_All. Both end up under the same map index.
            f.Ref("SceneryRoot" + std::to_string(m), c.SceneryRoot[static_cast<size_t>(m)]);
            f.Ref("Map" + std::to_string(m + 1) + "_All", c.MapAll(m));
        }
        std::vector<float> clouds;
        f.Read("CloudLocalScale", clouds);
        // Read into a temporary list first because the target's size is not to change; a short
        // list leaves the later scales untouched.
        for (size_t i = 0; i < clouds.size() && i < c.CloudLocalScale.size(); ++i) c.CloudLocalScale[i] = clouds[i];
        f.Read("elasticTime", c.elasticTime);
        f.Read("GapTime", c.GapTime);
        f.Read("alphaWhite", c.alphaWhite);
        f.Read("alphaGray", c.alphaGray);
        f.Read("alphaBlack", c.alphaBlack);
    });
    registry.Register<MapGroup>("MapGroup", [](MapGroup& c, eng::FieldReader& f) {
        f.Read("thisGroupNumber", c.thisGroupNumber);
        f.Read("GroupId", c.GroupId);
        f.Ref("ButtonGroup", c.ButtonGroup);
        // Liqueur and Item on TopAni are lists read the same way, by one name for the whole list;
        // their order matters there, as the pours address elements by index.
        f.Ref("Buttons", c.Buttons);
    });
    registry.Register<NoBlurCanvusButton>("NoBlurCanvusButton",
                                          [](NoBlurCanvusButton& c, eng::FieldReader& f) { f.Read("call", c.call); });
    registry.Register<LiqueurCollection>("LiqueurCollection", [](LiqueurCollection& c, eng::FieldReader& f) {
        f.Ref("CollectionBoard", c.CollectionBoard);
        f.Ref("LiqueurButton", c.LiqueurButton);
        f.Ref("LiqueurImage", c.LiqueurImage);
        f.Ref("BlankLiqueurImage", c.BlankLiqueurImage);
    });
    registry.Register<TopAni>("TopAni", [](TopAni& c, eng::FieldReader& f) {
        f.Read("CocktailType", c.CocktailType);
        f.Ref("CupImage", c.CupImage);
        f.Ref("LiqueurText", c.LiqueurText);
        f.Ref("FireWork", c.FireWork);
        f.Ref("Liqueur", c.Liqueur);
        f.Ref("Item", c.Item);
    });
    // Panels, postcard and collection: their templates' parts, their buttons
    // and the level ball's win hook.
    NoBlurCanvusParts::Register(registry);
    registry.Register<PanelButton>("PanelButton", [](PanelButton& c, eng::FieldReader& f) { f.Read("call", c.call); });
    // Sets a static hook on GlassBall, not an entry in the registry; a repeated call simply
    // replaces it with the same behaviour.
    TopAni::HookLevelBall();
}
