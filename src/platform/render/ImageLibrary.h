#pragma once
// SDL_image, opened when the first sprite is rasterised or a downloaded
// picture decoded (see SharedLibrary): the functions SpriteCache calls.
#include <SDL_image.h>

#include <string>
#include <vector>

namespace eng {

class SharedLibrary;

struct ImageLibrary {
    decltype(&IMG_LoadSizedSVG_RW) LoadSizedSVG_RW = nullptr;
    decltype(&IMG_Load_RW) Load_RW = nullptr;

    /// The loaded library, or null (logged once: sprites are not drawn). Loaded on the first call.
    static const ImageLibrary* Get();
    /// Loads it on a thread of its own now, for a run that will use it soon.
    static void Preload();
    /// Tests: load from these names on the next Get (empty: the usual ones).
    static void UseNames(std::vector<std::string> names);

    bool Bind(const SharedLibrary& library, std::string& error);
};

} // namespace eng
