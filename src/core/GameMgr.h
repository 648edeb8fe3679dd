#pragma once
// The game manager, reached as Singleton<GameMgr>::Instance(). Its start-up
// (audio pool, country lookup, hub view, interstitial schedule, start event)
// and its debug-panel section come with the game manager's own work; for now
// it only marks that the start-up ran, after the service layer's.
#include "Technologies/Singleton.h"

class GameMgr final : public Singleton<GameMgr> {
public:
    static constexpr const char* ClassName = "GameMgr";

    /// The game's start-up; runs after TechMgr::Init (and again after a data reset).
    void Init();
    /// The debug panel's first-build handler for the game's own section.
    void OnBackdoorAuthorizedDelegate();

    int InitCount() const { return m_initCount; }

private:
    int m_initCount = 0;
};
