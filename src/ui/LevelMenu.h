#pragma once
// The map screen's level controller, kept to the calls of the level flow
// until the map screen is built: each only logs.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class LevelMenu final : public eng::Behaviour {
public:
    static inline LevelMenu* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void StopMapAni(int mapID);
    void restartAni(int mapId);
    void UnlockLevel(eng::GameObject* levelButton);
};
