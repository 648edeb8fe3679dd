#include "play/PlayAudio.h"

#include "core/GameMgr.h"
#include "platform/Random.h"

#include <algorithm>

namespace {
Audios* Pool() {
    GameMgr* mgr = Singleton<GameMgr>::Existing();
    return mgr ? mgr->Audios.Get() : nullptr;
}
} // namespace

namespace PlayAudio {
void Sfx(std::string Audios::*clip) {
    if (Audios* a = Pool()) a->PlaySfx(a->*clip);
}

void Ice() {
    Audios* a = Pool();
    // Scene data may hold fewer clips than the seven drawn from; the binder logs that.
    if (!a || a->Ice.empty()) return;
    const int n = std::min<int>(7, static_cast<int>(a->Ice.size()));
    a->PlaySfx(a->Ice[static_cast<size_t>(eng::Random::Range(0, n))]);
}

void Bgm(std::string Audios::*clip, bool loop) {
    if (Audios* a = Pool()) a->PlayBgm(a->*clip, loop);
}

void StopBgm() {
    if (Audios* a = Pool()) a->StopBgm();
}
} // namespace PlayAudio
