#pragma once
// The 27 scenery routines of the map screen, registered on LevelMenu by name:
//   "Map1OpenAni" .. "Map9OpenAni"  the map slides in: reset, staged pops, then the ambient routine
//   "Map1Restart" .. "Map9Restart"  back from a level: final state at once, then the ambient routine
//   "Map1Ani"     .. "Map9Ani"      the ambient loops
// The map screen starts them by name; when it stops a map's routines it calls
// KillLoops so the endless swings and drifts stop with them.
#include "platform/anim/Routine.h"

#include <string>
#include <vector>

class LevelMenu;

class MapSceneryAni {
public:
    /// Registers the 27 routines with LevelMenu::RegisterSceneryRoutine.
    static void Register();

    static eng::Routine OpenAni(LevelMenu& menu, int mapIndex);
    static eng::Routine Restart(LevelMenu& menu, int mapIndex);
    /// Cancels the endless tweens of the map's ambient routine (map index 0..8).
    static void KillLoops(LevelMenu& menu, int mapIndex);

    /// What the map's page lacks for its three routines, one line each: a
    /// missing object, a list shorter than its routines address, a popped
    /// object outside the map's scenery list (it would not pop again after a
    /// close), a coloured object without an image. Empty when the page is complete.
    static std::vector<std::string> SceneProblems(const LevelMenu& menu, int mapIndex);
};
