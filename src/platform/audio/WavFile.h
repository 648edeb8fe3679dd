#pragma once
// 16-bit PCM WAV files, for listening to generated clips outside the game
// and for loading recorded ones.
#include "platform/audio/AudioClip.h"

#include <optional>
#include <string>

namespace eng {

/// Writes `clip` as a 16-bit PCM WAV at 44100 Hz. False (and a logged error)
/// when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip);

/// Reads a 16-bit PCM WAV of 1 or 2 channels at 44100 Hz; the clip is named
/// `name`. Nothing (and a logged warning naming the file) for anything else.
std::optional<AudioClip> ReadWav(const std::string& path, const std::string& name);

} // namespace eng
