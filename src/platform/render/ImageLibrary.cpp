#include "platform/render/ImageLibrary.h"

#include "platform/LazyLibrary.h"

namespace eng {
namespace {

LibrarySlot<ImageLibrary>& Slot() {
    // The versioned name only: an unversioned one comes with the development
    // package alone and may be another ABI.
    static LibrarySlot<ImageLibrary> s_slot({"libSDL2_image-2.0.so.0"}, "sprites and downloaded pictures are not drawn");
    return s_slot;
}

} // namespace

const ImageLibrary* ImageLibrary::Get() { return Slot().Use().Get(); }

void ImageLibrary::Preload() { Slot().Use().Preload(); }

void ImageLibrary::StandIn(LazyLibrary<ImageLibrary>* library) { Slot().StandIn(library); }

bool ImageLibrary::Bind(const SharedLibrary& library, std::string& error) {
    return true TZ_IMAGE_FUNCTIONS(TZ_LIBRARY_BIND);
}

} // namespace eng
