#pragma once
// The table of every clip the game plays, by name: effects (mono) and music
// loops (stereo), made from code. Names of the game's clips are those of its
// audio pool's fields; the per-map loops are "BGM_Map1" .. "BGM_Map9".
#include "platform/audio/ClipRecipes.h"

#include <vector>

class GameSounds {
public:
    /// Every recipe, effects first, then music.
    static const std::vector<eng::ClipRecipe>& All();
    /// Hands the table to the clip library; a second call changes nothing.
    static void Register();
};
