#pragma once
// The map screen's level controller, kept to the calls of the level flow
// until the map screen is built: each only logs.
#include "platform/scene/Component.h"
#include "platform/anim/Routine.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>

class LevelMenu final : public eng::Behaviour {
public:
    static inline LevelMenu* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void StopMapAni(int mapID);
    void restartAni(int mapId);
    void UnlockLevel(eng::GameObject* levelButton);

    /// The per-map scenery routines ("Map1OpenAni", "Map1Restart", "Map1Ani", ...)
    /// are registered by name; the map screen starts and stops them by that name.
    using SceneryRoutine = std::function<eng::Routine(LevelMenu&)>;
    static void RegisterSceneryRoutine(const std::string& name, SceneryRoutine make);
    /// Starts the named scenery routine on this object; false (and a log line)
    /// when none is registered under that name.
    bool StartSceneryRoutine(const std::string& name);
};
