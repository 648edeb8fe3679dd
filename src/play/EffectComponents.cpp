/*
 * Teaches the component registry how to fill the play effects from named fields, and connects the
 * landing flash to the level flow. Ref fills object handles, single or in lists, while Read fills
 * values such as times and the ring's template. The quoted names are lookup keys, so their
 * spelling must stay in step with the data.
 */
#include "play/EffectComponents.h"

#include "play/Bland.h"
#include "play/CreateLevel.h"
#include "play/DarkAreaBar.h"
#include "play/EffectBar.h"
#include "play/EffectlineCreater.h"
#include "play/EffecttRing.h"
#include "play/GlassBall.h"
#include "play/HandSmoke.h"

using namespace eng;

// The flash hook looks up GlassBall::instance at each call, not here, so it follows the current
// ball; with no ball, Flash returns without starting.
void RegisterEffectComponents(ComponentRegistry& r) {
    r.Register<DarkAreaBar>("DarkAreaBar", [](DarkAreaBar& c, FieldReader& f) {
        f.Ref("DarkArea", c.DarkArea);
        f.Ref("DarkAreaImage", c.DarkAreaImage);
    });
    r.Register<Bland>("Bland", [](Bland& c, FieldReader& f) { f.Read("shader", c.shader); });
    r.Register<EffectBar>("EffectBar", [](EffectBar& c, FieldReader& f) {
        f.Read("aniSoeed", c.aniSoeed);
        f.Read("layoutHeight", c.layoutHeight);
    });
    r.Register<HandSmoke>("HandSmoke", [](HandSmoke& c, FieldReader& f) {
        f.Ref("ParticalSpot", c.ParticalSpot);
        f.Read("SmokePartical", c.SmokePartical);
    });
    r.Register<EffectlineCreater>("EffectlineCreater",
                                  [](EffectlineCreater& c, FieldReader& f) { f.Read("EffectLineRing", c.EffectLineRing); });
    r.Register<EffecttRing>("EffecttRing", [](EffecttRing& c, FieldReader& f) {
        f.Ref("EffctionLine", c.EffctionLine);
        f.Ref("Check", c.Check);
    });
    // The ball's landing flashes run on the ball, the caller.
    CreateLevel::EffectAni = [](GameObject* bar) { EffectBar::Flash(bar, GlassBall::instance); };
}
