#include "platform/audio/ClipLibrary.h"

#include "platform/Log.h"
#include "platform/audio/ClipRecipes.h"
#include "platform/audio/Synth.h"

namespace eng {

ClipLibrary::ClipPtr ClipLibrary::Get(std::string_view name) {
    if (auto it = m_cache.find(name); it != m_cache.end()) return it->second;
    ClipPtr clip;
    if (const ClipRecipe* recipe = ClipRecipes::Find(name)) {
        clip = std::make_shared<const AudioClip>(std::string(name), recipe->channels, recipe->make());
    } else {
        Log::Warning("ClipLibrary: no recipe for clip \"" + std::string(name) + "\", it plays as silence");
        clip = std::make_shared<const AudioClip>(std::string(name), 1, Synth::Silence(kSilentSeconds));
    }
    m_cache.emplace(std::string(name), clip);
    return clip;
}

bool ClipLibrary::Knows(std::string_view name) { return ClipRecipes::Find(name) != nullptr; }

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> names;
    for (const ClipRecipe& r : ClipRecipes::All()) names.push_back(r.name);
    return names;
}

bool ClipLibrary::IsCached(std::string_view name) const { return m_cache.find(name) != m_cache.end(); }

} // namespace eng
