#include "platform/audio/sdl/MixerLibrary.h"

#include "platform/LazyLibrary.h"

namespace eng {
namespace {

LibrarySlot<MixerLibrary>& Slot() {
    // The versioned name only: an unversioned one comes with the development
    // package alone and may be another ABI.
    static LibrarySlot<MixerLibrary> s_slot({"libSDL2_mixer-2.0.so.0"}, "no sound");
    return s_slot;
}

} // namespace

const MixerLibrary* MixerLibrary::Get() { return Slot().Use().Get(); }

void MixerLibrary::Preload() { Slot().Use().Preload(); }

void MixerLibrary::StandIn(LazyLibrary<MixerLibrary>* library) { Slot().StandIn(library); }

bool MixerLibrary::Bind(const SharedLibrary& library, std::string& error) {
    return true TZ_MIXER_FUNCTIONS(TZ_LIBRARY_BIND);
}

} // namespace eng
