/*
 * Ties each endless behaviour to the type name used in scene data and copies its configured fields
 * into the new component. Ref fills handles to scene objects, while Read fills plain values and
 * template references. The quoted keys are the contract with the data: a member can be renamed
 * freely, but a changed key no longer matches its entry.
 */
#include "endless/EndlessComponents.h"

#include "endless/BuildInfinity.h"
#include "endless/ComboStar.h"
#include "endless/CreateLevelInfinity.h"
#include "endless/CreateLevelInfinityButton.h"
#include "endless/CupColorInfinity.h"
#include "endless/DestroyPointInfinity.h"
#include "endless/GlassBallInfinity.h"
#include "endless/Rocket.h"
#include "endless/Spring.h"
#include "play/PlayComponents.h"
#include "platform/fx/ParticleSystem.h"

using namespace eng;

void RegisterEndlessComponents(ComponentRegistry& registry) {
    registry.Register<CreateLevelInfinity>("CreateLevelInfinity", [](CreateLevelInfinity& c, FieldReader& f) {
        f.Ref("WhiteImage", c.WhiteImage);
        f.Read("InfinityLevel", c.InfinityLevel);
        f.Ref("ResultButton", c.ResultButton);
        f.Ref("GameOverPoint", c.GameOverPoint);
        f.Ref("HighPoint", c.HighPoint);
        f.Ref("GameOverTitle", c.GameOverTitle);
        // The list's order matters, because floor templates are looked up by kind code, with First
        // at 0.
        ReadTemplateList(f, "FloorPrefab", c.FloorPrefab);
    });
    // Awake compares this string with "NewRun" and adds no listener on a mismatch, so it must be
    // filled in before Awake runs.
    registry.Register<CreateLevelInfinityButton>("CreateLevelInfinityButton",
                                                 [](CreateLevelInfinityButton& c, FieldReader& f) { f.Read("call", c.call); });
    registry.Register<BuildInfinity>("BuildInfinity", [](BuildInfinity& c, FieldReader& f) {
        f.Ref("DarkArea", c.DarkArea);
        f.Ref("DarkAreaImage", c.DarkAreaImage);
        f.Ref("TheWindZone", c.TheWindZone);
        // Templates, not scene objects: the gift step hands them to GiftPlacer, which creates a
        // copy for each gift.
        f.Read("Rocket", c.Rocket);
        f.Read("Spring", c.Spring);
    });
    // These three take no fields from this registration and start with the defaults of their
    // classes.
    registry.Register<CupColorInfinity>("CupColorInfinity");
    registry.Register<ComboStar>("ComboStar");
    registry.Register<DestroyPointInfinity>("DestroyPointInfinity");
    registry.Register<GlassBallInfinity>("GlassBallInfinity", [](GlassBallInfinity& c, FieldReader& f) {
        f.Ref("EffectBar", c.EffectBar);
        f.Ref("World", c.World);
        f.Ref("Hand", c.Hand);
        f.Read("StarPartical", c.StarPartical);
        f.Read("LuckyText", c.LuckyText);
        f.Ref("ComboTextOnBall", c.ComboTextOnBall);
        f.Ref("LightImage", c.LightImage);
        f.Ref("GlassBallImage", c.GlassBallImage);
    });
    registry.Register<Rocket>("Rocket", [](Rocket& c, eng::FieldReader& f) {
        // The reader has no array here, so each element has its own numbered key; another flame
        // needs a larger array and another line.
        f.Ref("Fire0", c.Fire[0]);
        f.Ref("Fire1", c.Fire[1]);
        f.Ref("Bubble", c.Bubble);
        f.Ref("Smoke", c.Smoke);
        f.Ref("EffectBar", c.EffectBar);
    });
    // The two balloon pictures follow the same numbered pattern as the rocket's flames.
    registry.Register<Spring>("Spring", [](Spring& c, eng::FieldReader& f) {
        f.Ref("BalloonImage0", c.BalloonImage[0]);
        f.Ref("BalloonImage1", c.BalloonImage[1]);
        f.Ref("Bubble", c.Bubble);
        f.Ref("EffectBar", c.EffectBar);
    });
}
