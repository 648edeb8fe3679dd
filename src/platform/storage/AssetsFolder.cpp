/*
 * Picks the assets folder: Default() gathers the candidates from the process and Find() chooses
 * among them, checking the disk only for the one beside the program.
 */
#include "platform/storage/AssetsFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace eng {

std::string AssetsFolder::Find(const AssetsSearchDef& def) {
    if (!def.env.empty()) return def.env;
    if (!def.programDir.empty()) {
        std::error_code ec;
        const std::filesystem::path beside = def.programDir / "assets";
        // With the error_code overload a failed lookup reads as false rather than throwing, so the
        // source tree is used.
        if (std::filesystem::is_directory(beside, ec)) return beside.string();
    }
    return (def.sourceTree / "assets").string();
}

std::string AssetsFolder::Default() {
    AssetsSearchDef def{.sourceTree = TAMBLO_SOURCE_DIR};
    if (const char* env = std::getenv("TAMBLO_ASSETS")) def.env = env;
    // SDL's base path needs no SDL_Init: the program's folder, with a trailing separator.
    if (char* base = SDL_GetBasePath()) {
        def.programDir = base;
        SDL_free(base);
    }
    return Find(def);
}

} // namespace eng
