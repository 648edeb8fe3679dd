// The ride seam. The ball's trigger
// dispatch sends every "Rocket" and "Spring" contact to RideTrigger with the
// gift's object (the tagged trigger; its parent is the copied gift). The
// rides are not built yet: the gift is ignored and the ball flies on.
//
// To build them: RideTrigger starts "RocketAni" or "SpringAni" by name on the
// ball; the ride sets `fly`, scores with its bonus, applies the combo step
// without its text (ComboStep(false)), starts the generator's
// BuildFloors(Tuner::rocketFloor or flyFloor), whose landing floor writes
// BuildPointY, and counts rocketCount / balloonCount.
#include "endless/GlassBallInfinity.h"

#include "platform/Log.h"

using namespace eng;

void GlassBallInfinity::RideTrigger(GameObject* gift, bool rocket) {
    if (!gift) return;
    Log::Info("endless", std::string(rocket ? "rocket" : "balloon") + " gift touched; rides are not built yet");
}

Routine GlassBallInfinity::SpringAni(Handle<GameObject>) { co_return; }
Routine GlassBallInfinity::RocketAni(Handle<GameObject>) { co_return; }
