/*
 * Plays sounds by pointer to an Audios member, so the clip name is read from whichever pool exists
 * at the moment of the call.
 */
#include "play/FlowAudio.h"

#include "core/GameMgr.h"

namespace {
Audios* Pool() {
    GameMgr* mgr = Singleton<GameMgr>::Existing();
    return mgr ? mgr->Audios.Get() : nullptr;
}
} // namespace

namespace FlowAudio {
void Sfx(std::string Audios::*clip) {
    if (Audios* a = Pool()) a->PlaySfx(a->*clip);
}
void Bgm(std::string Audios::*clip, bool loop) {
    if (Audios* a = Pool()) a->PlayBgm(a->*clip, loop);
}
void StopBgm() {
    if (Audios* a = Pool()) a->StopBgm();
}
} // namespace FlowAudio
