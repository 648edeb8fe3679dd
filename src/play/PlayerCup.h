#pragma once
// A cup's kind flags, kept to what results recording reads until level play
// is built.
#include "platform/scene/Component.h"

class PlayerCup final : public eng::Behaviour {
public:
    bool ifDark = false;
    bool ifWind = false;
    bool ifEdge = false;
    /// The cup lies in an endless boss area of pattern bossType.
    bool inBoss = false;
    int bossType = 0;
};
