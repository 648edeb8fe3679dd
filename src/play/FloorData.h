#pragma once
// One built floor, kept to its cups until level play is built.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class FloorData final : public eng::Behaviour {
public:
    eng::Handle<eng::GameObject> Cup;
    /// The cup of the floor above; empty on the top floor.
    eng::Handle<eng::GameObject> nextCup;
};
