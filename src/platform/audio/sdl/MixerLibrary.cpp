/*
 * Passes each static call to one shared LazyLibrary slot, and fills the struct's function pointers
 * in Bind.
 */
#include "platform/audio/sdl/MixerLibrary.h"

#include "platform/LazyLibrary.h"

namespace eng {
namespace {

LazyLibrary<MixerLibrary>& Slot() {
    // Built on first use, so callers do not depend on the order in which static objects are set
    // up.
    static LazyLibrary<MixerLibrary> s_slot({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, "no sound");
    return s_slot;
}

} // namespace

const MixerLibrary* MixerLibrary::Get() { return Slot().Get(); }

void MixerLibrary::Preload() { Slot().Preload(); }

void MixerLibrary::UseNames(std::vector<std::string> names) { Slot().UseNames(std::move(names)); }

bool MixerLibrary::Bind(const SharedLibrary& l, std::string& e) {
    // The chain stops at the first function that fails to bind, leaving the later pointers null,
    // so the table is complete only when this returns true.
    return l.Bind(OpenAudioDevice, "Mix_OpenAudioDevice", e) && l.Bind(CloseAudio, "Mix_CloseAudio", e) &&
           l.Bind(AllocateChannels, "Mix_AllocateChannels", e) && l.Bind(QuickLoad_RAW, "Mix_QuickLoad_RAW", e) &&
           l.Bind(FreeChunk, "Mix_FreeChunk", e) && l.Bind(PlayChannelTimed, "Mix_PlayChannelTimed", e) &&
           l.Bind(HaltChannel, "Mix_HaltChannel", e) && l.Bind(Pause, "Mix_Pause", e) &&
           l.Bind(Resume, "Mix_Resume", e) && l.Bind(Volume, "Mix_Volume", e) &&
           l.Bind(SetPanning, "Mix_SetPanning", e) && l.Bind(Playing, "Mix_Playing", e);
}

} // namespace eng
