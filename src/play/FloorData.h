#pragma once
// The record on every floor template's root: its parts, and what the
// builders write for the balls to read.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class FloorData final : public eng::Behaviour {
public:
    eng::Handle<eng::GameObject> Cup;
    /// The cup of the floor above; empty on the top floor.
    eng::Handle<eng::GameObject> nextCup;
    eng::Handle<eng::GameObject> FakeFloor;
    eng::Handle<eng::GameObject> DoubleFloorText;
    /// The curtain of a curtain floor.
    eng::Handle<eng::GameObject> SpecialObj;
    eng::Handle<eng::GameObject> CupImage;
    eng::Handle<eng::GameObject> FloorImage;
    /// The floor's number label (floors left to the top).
    eng::Handle<eng::GameObject> FloorText;
    int FloorPoint = 0;
    int cupType = 0;
};
