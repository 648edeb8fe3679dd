#pragma once
// Level play's effects through the game's audio pool
// (Singleton<GameMgr>::Instance()->Audios); silent while no pool is up
// (unit tests of single parts).
#include "core/Audios.h"

#include <string>

namespace PlayAudio {
/// Plays one of the pool's named clips: PlayAudio::Sfx(&Audios::Punch).
void Sfx(std::string Audios::*clip);
/// Plays one of Ice[0] to Ice[6], drawn uniformly.
void Ice();
} // namespace PlayAudio
