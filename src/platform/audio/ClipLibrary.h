#pragma once
// Clips by name, made from the registered recipes on first use and kept until
// Clear(). An unknown name is logged once and answered with a short silent
// clip of that name, so a typo in game data is heard as nothing, not a crash.
//
// By default a clip is made inside Get. Playing through a device, the library
// can bake on a worker instead: Get answers at once with a clip whose samples
// follow (every clip knows its length before it is made), and Prefetch queues the
// clips a game will want. A silent device needs no music samples at all:
// music clips are then lengths only and nothing is synthesised for them.
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipBaker.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ClipLibraryDef {
    bool worker = false;   ///< make samples on a worker thread, not inside Get
    bool samples = true;   ///< false: music is a length only (a silent device)
};

class ClipLibrary {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;
    /// Length of the stand-in for an unknown name, seconds.
    static constexpr double kSilentSeconds = 0.1;

    explicit ClipLibrary(ClipLibraryDef def = {}) : m_def(def) {}

    /// Changes how later clips are made; kept clips are dropped when it changes.
    void Use(ClipLibraryDef def);
    const ClipLibraryDef& Def() const { return m_def; }

    /// The clip named `name`; the same pointer on every call until Clear().
    /// With a worker its samples may still be on their way (AudioClip::Ready).
    ClipPtr Get(std::string_view name);
    /// Starts making the named clips in this order (with a worker; otherwise
    /// nothing), after anything already asked for. Unknown names are skipped.
    void Prefetch(const std::vector<std::string>& names);
    /// True when a recipe makes `name`.
    static bool Knows(std::string_view name);
    /// Every name a recipe makes, in the order the recipes were registered.
    static std::vector<std::string> Names();
    /// True when `name` has been made (or stood in for) and is kept.
    bool IsCached(std::string_view name) const;
    /// Drops every kept clip; voices still holding one keep theirs.
    void Clear() { m_cache.clear(); }

private:
    ClipPtr Make(std::string_view name, bool urgent);

    ClipLibraryDef m_def;
    std::map<std::string, ClipPtr, std::less<>> m_cache;
    std::unique_ptr<ClipBaker> m_baker;
};

} // namespace eng
