#pragma once
// The table of every clip the game plays, by name: effects (mono) and music
// loops (stereo). Names of the game's clips are those of its audio pool's
// fields; the per-map loops are "BGM_Map1" .. "BGM_Map9".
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
    static const std::vector<ClipRecipe>& All();
    /// The recipe of `name`, or null when there is none.
    static const ClipRecipe* Find(std::string_view name);
};

} // namespace eng
