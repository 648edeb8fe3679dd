/*
 * Binds the type names and keys of scene data to level play's behaviours. A registration pairs a
 * name with an optional reader that copies keyed values into the component it is given: object
 * links go through Ref, plain values and template names through Read. Physics components come
 * first when the registry lacks them, and the effect components follow at the end through their
 * own function, so one call to RegisterPlayComponents covers all three groups.
 */
#include "play/PlayComponents.h"

#include "play/Bland.h"
#include "play/BuildFloors.h"
#include "play/CreateLevel.h"
#include "play/CreateLevelButton.h"
#include "play/CupColor.h"
#include "play/DarkAreaBar.h"
#include "play/DestroyPoint.h"
#include "play/EffectComponents.h"
#include "play/EnableBar.h"
#include "play/FieldEdge.h"
#include "play/Floor.h"
#include "play/FloorData.h"
#include "play/GlassBall.h"
#include "play/MovingCup.h"
#include "play/PlayerCup.h"
#include "play/TitleText.h"
#include "play/WindZoneScript.h"
#include "platform/physics/PhysicsRegistration.h"

using namespace eng;

namespace {
// Starts from the component's present flag, so SetEnabled gets that same value back when Read
// leaves the variable untouched.
void ReadEnabled(FieldReader& f, Component& c) {
    bool enabled = c.enabled();
    f.Read("enabled", enabled);
    c.SetEnabled(enabled);
}

} // namespace

// Templates are read as plain names and wrapped one by one. The old content of `out` is dropped
// first: reading two names into a list that held three leaves two, in the order they were read.
void ReadTemplateList(FieldReader& f, const std::string& key, std::vector<TemplateRef>& out) {
    std::vector<std::string> names;
    f.Read(key, names);
    out.clear();
    for (auto& n : names) out.push_back(TemplateRef{n});
}

void RegisterPlayComponents(ComponentRegistry& r) {
    // Rigidbody2D serves as the sign that physics is already registered; a registry that has it
    // does not get the physics set a second time.
    if (!r.Has("Rigidbody2D")) RegisterPhysicsComponents(r);
    // The strings are the contract with the scene data: a C++ member can be renamed freely, but a
    // changed string no longer matches existing data.
    r.Register<FloorData>("FloorData", [](FloorData& c, FieldReader& f) {
        f.Ref("Cup", c.Cup);
        f.Ref("FakeFloor", c.FakeFloor);
        f.Ref("DoubleFloorText", c.DoubleFloorText);
        f.Ref("SpecialObj", c.SpecialObj);
        f.Ref("CupImage", c.CupImage);
        f.Ref("FloorImage", c.FloorImage);
        f.Ref("FloorText", c.FloorText);
        f.Read("FloorPoint", c.FloorPoint);
        f.Read("cupType", c.cupType);
    });
    r.Register<Floor>("Floor", [](Floor& c, FieldReader& f) {
        f.Ref("CupCollidersBox", c.CupCollidersBox);
        f.Ref("CupCollidersCircle", c.CupCollidersCircle);
        f.Ref("LeftFallFloorGroup", c.LeftFallFloorGroup);
        f.Ref("RightFallFloorGroup", c.RightFallFloorGroup);
        f.Ref("LeftFallFloor", c.LeftFallFloor);
        f.Ref("RightFallFloor", c.RightFallFloor);
        f.Read("RedBar", c.RedBar);
    });
    r.Register<EnableBar>("EnableBar", [](EnableBar& c, FieldReader& f) {
        f.Ref("CupCollidersBox", c.CupCollidersBox);
        f.Ref("CupCollidersCircle", c.CupCollidersCircle);
    });
    r.Register<WindZoneScript>("WindZoneScript", [](WindZoneScript& c, FieldReader& f) { f.Read("toLeft", c.toLeft); });
    // Without a reader nothing is taken from the scene data, so this type and TitleText keep their
    // own defaults.
    r.Register<DestroyPoint>("DestroyPoint");
    r.Register<TitleText>("TitleText");
    r.Register<FieldEdge>("FieldEdge", [](FieldEdge& c, FieldReader& f) {
        f.Read("side", c.side);
        f.Read("halfWidth", c.halfWidth);
    });
    r.Register<PlayerCup>("PlayerCup", [](PlayerCup& c, FieldReader& f) {
        f.Ref("Floor", c.Floor);
        f.Ref("LevelText", c.LevelText);
        f.Ref("EnableBar", c.EnableBar);
        f.Ref("BlockItem", c.BlockItem);
        f.Ref("Spring0", c.Spring[0]);
        f.Ref("Spring1", c.Spring[1]);
        f.Read("cupWidth", c.cupWidth);
        f.Read("colorFlowTime", c.colorFlowTime);
        // The first entry spells out std::pair because the list's type is deduced from it; the
        // braced ones after it convert to that type. Each flag pointer aims into `c`, so the Read
        // below fills the cup directly. ifTiltLeft is not in the list, as CupMove sets it from the
        // direction of travel.
        for (auto [key, flag] : {std::pair{"ifFirst", &c.ifFirst}, {"ifFast", &c.ifFast}, {"ifHigh", &c.ifHigh},
                                 {"ifTilt", &c.ifTilt}, {"ifBlock", &c.ifBlock}, {"ifNarrow", &c.ifNarrow}})
            f.Read(key, *flag);
        ReadEnabled(f, c);
    });
    r.Register<MovingCup>("MovingCup", [](MovingCup& c, FieldReader& f) { ReadEnabled(f, c); });
    // TheCup, inCup, canPunch and canRevive are play state and have no key here; they keep the
    // header's initial values until play changes them.
    r.Register<GlassBall>("GlassBall", [](GlassBall& c, FieldReader& f) {
        f.Ref("EffectBar", c.EffectBar);
        f.Ref("World", c.World);
        f.Ref("Hand", c.Hand);
        f.Ref("GJText", c.GJText);
        f.Read("StarPartical", c.StarPartical);
        f.Read("LuckyText", c.LuckyText);
        f.Ref("GlassBallImage", c.GlassBallImage);
        f.Ref("LightImage", c.LightImage);
        f.Ref("innerCube", c.innerCube);
    });
    r.Register<BuildFloors>("BuildFloors", [](BuildFloors& c, FieldReader& f) {
        f.Ref("SpecialText", c.SpecialText);
        f.Ref("SpecialImage", c.SpecialImage);
        f.Ref("DarkArea", c.DarkArea);
        f.Ref("DarkAreaImage", c.DarkAreaImage);
    });
    r.Register<CreateLevel>("CreateLevel", [](CreateLevel& c, FieldReader& f) {
        f.Read("ModelLevel", c.ModelLevel);
        ReadTemplateList(f, "FloorPrefab", c.FloorPrefab);
        ReadTemplateList(f, "CocktailFloorPrefab", c.CocktailFloorPrefab);
        ReadTemplateList(f, "WindZone", c.WindZone);
        f.Ref("LevelRoot", c.LevelRoot);
        f.Ref("ShootButton", c.ShootButton);
        f.Ref("WhiteImage", c.WhiteImage);
        f.Ref("LevelBlock", c.LevelBlock);
        f.Ref("LevelBlockText", c.LevelBlockText);
        f.Ref("LevelBlockText2", c.LevelBlockText2);
        f.Ref("BossCup1Obj", c.BossCup1Obj);
        f.Ref("BossCup2Obj", c.BossCup2Obj);
        f.Ref("BossCup1EffectBar", c.BossCup1EffectBar);
        f.Ref("BossCup2EffectBar", c.BossCup2EffectBar);
        f.Ref("BossEffectBar", c.BossEffectBar);
        f.Ref("BossCup1EffectBarGroup", c.BossCup1EffectBarGroup);
        f.Ref("BossCup2EffectBarGroup", c.BossCup2EffectBarGroup);
        f.Ref("BossEffectBarGroup", c.BossEffectBarGroup);
    });
    r.Register<CreateLevelButton>("CreateLevelButton",
                                  [](CreateLevelButton& c, FieldReader& f) { f.Read("call", c.call); });
    r.Register<CupColor>("CupColor");
    RegisterEffectComponents(r);
}
