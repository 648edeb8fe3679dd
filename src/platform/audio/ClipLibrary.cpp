/*
 * Turns a clip name into a shared clip, going from cache to recipe to one of four results: short
 * silence, a length without samples, a clip made on the spot, or one whose samples come from the
 * baker. Get and Prefetch both fill the cache through Make and differ in urgency, which decides
 * the end of the queue a job joins.
 */
#include "platform/audio/ClipLibrary.h"

#include "platform/Log.h"
#include "platform/audio/ClipRecipes.h"
#include "platform/audio/Synth.h"

namespace eng {

void ClipLibrary::Use(ClipLibraryDef def) {
    // Asking for the settings already in force keeps the cache, so clips keep their pointers.
    if (def.worker == m_def.worker && def.samples == m_def.samples) return;
    m_def = def;
    m_cache.clear();
}

ClipLibrary::ClipPtr ClipLibrary::Make(std::string_view name, bool urgent) {
    const ClipRecipe* recipe = ClipRecipes::Find(name);
    if (!recipe) {
        Log::Warning("ClipLibrary: no recipe for clip \"" + std::string(name) + "\", it plays as silence");
        return std::make_shared<const AudioClip>(std::string(name), 1, Synth::Silence(kSilentSeconds));
    }
    std::optional<size_t> frames;
    // Music works its length out from its definition and effects carry theirs in the table; with
    // neither, frames stays empty.
    if (recipe->seconds) frames = Synth::SamplesFor(recipe->seconds());
    else if (recipe->frames) frames = recipe->frames;
    // Only music goes without samples on a silent device; effects are still made.
    if (!m_def.samples && recipe->seconds)
        return std::make_shared<const AudioClip>(AudioClip::LengthOnly(recipe->name, recipe->channels, *frames));
    if (!m_def.worker) return std::make_shared<const AudioClip>(recipe->name, recipe->channels, recipe->make());

    // Made for the first baked clip, so a library without a worker starts no thread.
    if (!m_baker) m_baker = std::make_unique<ClipBaker>();
    const int channels = recipe->channels;
    auto pending = m_baker->Bake(
        recipe->name,
        [make = recipe->make] {
            const Synth::Buffer made = make();
            AudioClip::Pcm pcm(made.size());
            for (size_t i = 0; i < made.size(); ++i) pcm[i] = AudioClip::ToSample(made[i]);
            return pcm;
        },
        urgent);
    return std::make_shared<const AudioClip>(recipe->name, channels, std::move(pending), frames);
}

ClipLibrary::ClipPtr ClipLibrary::Get(std::string_view name) {
    if (auto it = m_cache.find(name); it != m_cache.end()) {
        // Someone wants it now: let it jump what was only fetched ahead.
        if (m_baker && !it->second->Ready()) m_baker->Hurry(it->first);
        return it->second;
    }
    ClipPtr clip = Make(name, true);
    m_cache.emplace(std::string(name), clip);
    return clip;
}

void ClipLibrary::Prefetch(const std::vector<std::string>& names) {
    if (!m_def.worker) return;
    // IsCached skips repeats within the list too, as each clip is stored before the next name is
    // tested; Knows keeps Make from logging and caching silence for an unknown name.
    for (const std::string& name : names)
        if (!IsCached(name) && Knows(name)) m_cache.emplace(name, Make(name, false));
}

bool ClipLibrary::Knows(std::string_view name) { return ClipRecipes::Find(name) != nullptr; }

std::vector<std::string> ClipLibrary::Names() {
    std::vector<std::string> names;
    for (const ClipRecipe& r : ClipRecipes::All()) names.push_back(r.name);
    return names;
}

bool ClipLibrary::IsCached(std::string_view name) const { return m_cache.find(name) != m_cache.end(); }

} // namespace eng
