#pragma once
// SDL_image, opened when the first sprite is rasterised or a downloaded
// picture decoded (see SharedLibrary): the functions SpriteCache calls.
#include <SDL_image.h>

#include "platform/LibraryTable.h"

#include <string>
#include <vector>

namespace eng {

class SharedLibrary;
template <class T>
class LazyLibrary;

#define TZ_IMAGE_FUNCTIONS(X) \
    X(IMG_, LoadSizedSVG_RW) \
    X(IMG_, Load_RW)

struct ImageLibrary {
    TZ_IMAGE_FUNCTIONS(TZ_LIBRARY_MEMBER)

    /// The loaded library, or null (logged once: sprites are not drawn). Loaded on the first call.
    static const ImageLibrary* Get();
    /// Loads it on a worker of the job queue now, for a run that will use it soon.
    static void Preload();
    /// Tests: get the functions from `library` instead (null: the usual one again).
    static void StandIn(LazyLibrary<ImageLibrary>* library);

    bool Bind(const SharedLibrary& library, std::string& error);
};

} // namespace eng
