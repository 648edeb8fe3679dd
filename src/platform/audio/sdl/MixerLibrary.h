#pragma once
// SDL_mixer, opened when the sound device is (see SharedLibrary): the
// functions SdlAudioDevice calls, with their own prototypes.
#include <SDL_mixer.h>

#include "platform/LibraryTable.h"

#include <string>
#include <vector>

namespace eng {

class SharedLibrary;
template <class T>
class LazyLibrary;

#define TZ_MIXER_FUNCTIONS(X) \
    X(Mix_, OpenAudioDevice) \
    X(Mix_, CloseAudio) \
    X(Mix_, AllocateChannels) \
    X(Mix_, QuickLoad_RAW) \
    X(Mix_, FreeChunk) \
    X(Mix_, PlayChannelTimed) \
    X(Mix_, HaltChannel) \
    X(Mix_, Pause) \
    X(Mix_, Resume) \
    X(Mix_, Volume) \
    X(Mix_, SetPanning) \
    X(Mix_, Playing)

struct MixerLibrary {
    TZ_MIXER_FUNCTIONS(TZ_LIBRARY_MEMBER)

    /// The loaded library, or null (logged once: no sound). Loaded on the first call.
    static const MixerLibrary* Get();
    /// Loads it on a worker of the job queue now, for a run that will use it soon.
    static void Preload();
    /// Tests: get the functions from `library` instead (null: the usual one again).
    static void StandIn(LazyLibrary<MixerLibrary>* library);

    bool Bind(const SharedLibrary& library, std::string& error);
};

} // namespace eng
