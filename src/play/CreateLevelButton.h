#pragma once
// Binds a button of the scene to one of the level flow's handlers, by name:
// "reviveButton" and "noReviveButton" (the revive panel), and in debug builds
// the test buttons "FastWin" and "FastLose". A release build hides a test
// button instead of binding it.
#include "platform/scene/Component.h"

#include <string>

class CreateLevelButton final : public eng::Behaviour {
public:
    /// Name of the CreateLevel handler the click calls.
    std::string call;

    void Awake() override;
    /// The handler names a button may call in this build.
    static bool Known(const std::string& name);
    static bool DebugOnly(const std::string& name);
};
