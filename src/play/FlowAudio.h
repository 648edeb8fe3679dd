#pragma once
// The level flow's music and effects through the game's audio pool; silent
// while no pool is up. Unlike a lookup that makes the manager, this never
// creates one.
#include "core/Audios.h"

#include <string>

namespace FlowAudio {
/// Plays one of the pool's named effect clips: FlowAudio::Sfx(&Audios::Ding).
void Sfx(std::string Audios::*clip);
/// Starts one of the pool's named music clips on the music source.
void Bgm(std::string Audios::*clip, bool loop);
void StopBgm();
} // namespace FlowAudio
