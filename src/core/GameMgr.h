#pragma once
// The game manager, reached as Singleton<GameMgr>::Instance(). Its Init is
// the game's start-up, run by the scene's root right after TechMgr::Init (and
// again by the model store's "Reset all Data"): the audio pool, the country
// lookup, the hub view, the remote interstitial schedule and the start event.
#include "Technologies/Singleton.h"

class Audios;
class Scenes;
class GameScene;

class GameMgr final : public Singleton<GameMgr> {
public:
    static constexpr const char* ClassName = "GameMgr";

    /// Set in the scene.
    eng::Handle<::Audios> Audios;
    eng::Handle<::Scenes> Scenes;
    eng::Handle<eng::GameObject> TheHomeScene;
    eng::Handle<eng::GameObject> TheGameScene;

    /// The game's start-up; runs after TechMgr::Init (and again after a data reset).
    void Init();
    /// The debug panel's first-build handler for the game's own section.
    void OnBackdoorAuthorizedDelegate();
    /// Asks the geo-IP plugin for the country; only logged.
    void DetectCountry();

    int InitCount() const { return m_initCount; }

private:
    int m_initCount = 0;
};
