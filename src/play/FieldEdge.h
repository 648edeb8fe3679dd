#pragma once
// A side wall of the play field: placed at the field's edge for the screen
// the game runs on (the field width is known only at start-up).
#include "platform/scene/Component.h"

class FieldEdge final : public eng::Behaviour {
public:
    /// -1 left wall, +1 right wall.
    int side = 1;
    /// Half the wall's own width, world units; its inner face meets the field edge.
    float halfWidth = 0.5f;

    void Awake() override;
};
