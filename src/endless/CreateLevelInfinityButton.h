#pragma once
// Binds a button of the scene to the endless run flow, by name: "NewRun"
// (the result button of the game-over screen starts a new run, LevelUp).
#include "platform/scene/Component.h"

#include <string>

class CreateLevelInfinityButton final : public eng::Behaviour {
public:
    /// Name of the CreateLevelInfinity handler the click calls.
    std::string call;

    void Awake() override;
};
