#pragma once
// Level play's music and effects through the game's audio pool; silent while
// no pool is up (unit tests of single parts). A lookup here never creates the
// game manager.
#include "core/Audios.h"

#include <string>

namespace PlayAudio {
/// Plays one of the pool's named clips: PlayAudio::Sfx(&Audios::Punch).
void Sfx(std::string Audios::*clip);
/// Plays one of Ice[0] to Ice[6], drawn uniformly.
void Ice();
/// Starts one of the pool's named music clips on the music source.
void Bgm(std::string Audios::*clip, bool loop);
void StopBgm();
} // namespace PlayAudio
