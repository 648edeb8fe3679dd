#include "platform/audio/ClipRecipes.h"

namespace eng {
namespace {

std::vector<ClipRecipe>& Table() {
    static std::vector<ClipRecipe> s_table;
    return s_table;
}

ClipRecipe* Named(std::string_view name) {
    for (ClipRecipe& r : Table()) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

} // namespace

void ClipRecipes::Register(const std::vector<ClipRecipe>& recipes) {
    for (const ClipRecipe& r : recipes) {
        // Registering again (another game booted in the same process) replaces in place.
        if (ClipRecipe* known = Named(r.name)) *known = r;
        else Table().push_back(r);
    }
}

const std::vector<ClipRecipe>& ClipRecipes::All() { return Table(); }

const ClipRecipe* ClipRecipes::Find(std::string_view name) { return Named(name); }

} // namespace eng
