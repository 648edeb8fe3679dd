#pragma once
// Clips by name, made from the recipe table on first use and kept until
// Clear(). An unknown name is logged once and answered with a short silent
// clip of that name, so a typo in game data is heard as nothing, not a crash.
#include "platform/audio/AudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ClipLibrary {
public:
    using ClipPtr = std::shared_ptr<const AudioClip>;
    /// Length of the stand-in for an unknown name, seconds.
    static constexpr double kSilentSeconds = 0.1;

    /// The clip named `name`; the same pointer on every call until Clear().
    ClipPtr Get(std::string_view name);
    /// True when a recipe makes `name`.
    static bool Knows(std::string_view name);
    /// Every name a recipe makes, effects first, then music.
    static std::vector<std::string> Names();
    /// True when `name` has been made (or stood in for) and is kept.
    bool IsCached(std::string_view name) const;
    /// Drops every kept clip; voices still holding one keep theirs.
    void Clear() { m_cache.clear(); }

private:
    std::map<std::string, ClipPtr, std::less<>> m_cache;
};

} // namespace eng
