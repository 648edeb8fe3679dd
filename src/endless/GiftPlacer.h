#pragma once
// Puts an endless floor's gift in the scene: a copy of the rocket or balloon
// template under the generator's parent, linked both ways with the floor's
// cup, floating 200 layout units above the floor. It stands on the other side
// from an off-centre cup, near an edge when the cup is central; on a ride's
// landing floor it stands right above the landing point and the cup moves
// aside instead.
#include "endless/GiftSchedule.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

struct GiftFloor {
    /// The generator, not yet moved up for this floor.
    eng::GameObject* generator = nullptr;
    /// The floor's cup (carries a PlayerCup).
    eng::GameObject* cup = nullptr;
    eng::TemplateRef rocket, spring;
    /// The floor where a ride ends: the gift goes above the landing point.
    bool rideLanding = false;
    /// The ball's local x, world units (read on a ride's landing floor).
    float ballLocalX = 0;
};

class GiftPlacer {
public:
    /// The gift step of one floor: asks the schedule and places what it gives.
    /// Returns the placed holder, or null.
    static eng::GameObject* GiftStep(GiftSchedule& schedule, const GiftFloor& floor, int F, int best, bool opening,
                                     bool inBoss);
    /// Copies, links and positions one gift; null when the template is
    /// missing or holds no gift component (logged).
    static eng::GameObject* Place(GiftKind kind, const GiftFloor& floor);
    /// The end of an unridden gift: `last` shrinks away in 0.5 s (ease-in-back)
    /// and then the holder of `gift` is destroyed, if the gift is still there.
    static void ShrinkAway(eng::GameObject* gift, eng::GameObject* last);
};
