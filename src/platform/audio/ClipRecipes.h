#pragma once
// The recipes the clip library makes clips from, by name: effects (mono) and
// music loops (stereo). The platform names no clip of its own; the game
// registers its table at start-up, before it asks for a clip.
#include "platform/audio/Synth.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct ClipRecipe {
    std::string name;                     ///< the clip's name, as the game asks for it
    int channels = 1;                     ///< 1 mono effect, 2 stereo music
    bool music = false;                   ///< a seamless loop meant to be played looped
    std::function<Synth::Buffer()> make;  ///< interleaved samples at 44100 Hz
    std::function<double()> seconds;      ///< the length without making it (music); unset: unknown
    size_t frames = 0;                    ///< an effect's length in sample frames, known without making it; 0: unknown
};

class ClipRecipes {
public:
    /// Adds recipes after those registered; one named like a registered
    /// recipe takes its place. Main thread, before the clips are asked for.
    static void Register(const std::vector<ClipRecipe>& recipes);
    /// Every registered recipe, in the order registered.
    static const std::vector<ClipRecipe>& All();
    /// The recipe of `name` (exact spelling), or null when there is none.
    static const ClipRecipe* Find(std::string_view name);
};

} // namespace eng
