/*
 * Keeps one lazily opened SDL_image for the whole process behind static calls, and looks up by
 * name the functions used from it.
 */
#include "platform/render/ImageLibrary.h"

#include "platform/LazyLibrary.h"

namespace eng {
namespace {

LazyLibrary<ImageLibrary>& Slot() {
    static LazyLibrary<ImageLibrary> s_slot({"libSDL2_image-2.0.so.0", "libSDL2_image.so"},
                                            "sprites and downloaded pictures are not drawn");
    return s_slot;
}

} // namespace

const ImageLibrary* ImageLibrary::Get() { return Slot().Get(); }

void ImageLibrary::Preload() { Slot().Preload(); }

void ImageLibrary::UseNames(std::vector<std::string> names) { Slot().UseNames(std::move(names)); }

// Both symbols must be found; the chain stops at the first that is missing.
bool ImageLibrary::Bind(const SharedLibrary& l, std::string& e) {
    return l.Bind(LoadSizedSVG_RW, "IMG_LoadSizedSVG_RW", e) && l.Bind(Load_RW, "IMG_Load_RW", e);
}

} // namespace eng
