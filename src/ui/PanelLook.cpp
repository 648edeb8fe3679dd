/*
 * Resolves the saved game, configuration and audio pool on each call, with built-in defaults
 * standing in while no remote exists.
 */
#include "ui/PanelLook.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "core/Audios.h"
#include "core/GameMgr.h"
#include "play/PlayDb.h"

namespace PanelLook {

GameDb& Db() { return PlayGameDb(); }

const RemoteConfig& Config() {
    static const RemoteConfig defaults;
    TzRemote* remote = TechMgr::Remote();
    return remote ? remote->Config() : defaults;
}

Audios* Sound() {
    GameMgr* mgr = Singleton<GameMgr>::Instance();
    return mgr ? mgr->Audios.Get() : nullptr;
}

void PlaySfx(std::string Audios::*clip) {
    // The member pointer, such as &Audios::Pass, picks the clip from the pool; without one nothing
    // plays.
    if (Audios* a = Sound()) a->PlaySfx(a->*clip);
}

} // namespace PanelLook
