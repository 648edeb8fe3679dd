#pragma once
// SDL_mixer, opened when the sound device is (see SharedLibrary): the
// functions SdlAudioDevice calls, with their own prototypes.
#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace eng {

class SharedLibrary;

struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_SetPanning) SetPanning = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;

    /// The loaded library, or null (logged once: no sound). Loaded on the first call.
    static const MixerLibrary* Get();
    /// Loads it on a thread of its own now, for a run that will use it soon.
    static void Preload();
    /// Tests: load from these names on the next Get (empty: the usual ones).
    static void UseNames(std::vector<std::string> names);

    bool Bind(const SharedLibrary& library, std::string& error);
};

} // namespace eng
