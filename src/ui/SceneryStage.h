#pragma once
// The staged scenery routines of the map screen as data: a routine is a list
// of stages, a stage is work done in one frame followed by a wait. One
// interpreter runs the open and restart routines of every map.
//
// Scenery is addressed by field name on the map's page (LevelMenu::Scenery);
// a list element by its position among the list object's children. A name or
// element the page lacks is logged and skipped, never fatal: the routine goes
// on and still starts the map's ambient routine.
#include "platform/anim/Routine.h"

#include <string>
#include <vector>

class LevelMenu;
namespace eng {
class GameObject;
}

enum class SceneryOp {
    ResetOpen,     ///< every object of the scenery list: tweens off, image alpha 1, recorded scale and rotation
    ResetRestart,  ///< every object of the scenery list: tweens off, scale 1, recorded rotation
    PopX,          ///< x scale to 1 over elasticTime, ease-out-elastic
    PopY,          ///< y scale to 1, the same
    PopXYZ,        ///< whole scale to (1, 1, 1), the same
    PopYWalk,      ///< pop Y each element of the list in order, waiting `gaps` x GapTime after each
    Activate,      ///< activate the object
    Fade,          ///< image alpha to `value` over `seconds`, ease-in-out-sine
    KillFade,      ///< cancel the object's tweens, then Fade
    KillSetAlpha,  ///< cancel the object's tweens, image alpha := `value` at once
    SetLocalX,     ///< local x := `value`
    PlaceClouds,   ///< each element: local position := (CloudLocalPositionX[i], its y, 0)
    ScaleClouds,   ///< each element: local scale := (CloudLocalScale[i], CloudLocalScale[i], 1)
    PopClouds,     ///< each element: whole scale to (CloudLocalScale[i], CloudLocalScale[i], 1), as a pop
};

struct SceneryStep {
    static constexpr int kSingle = -1; ///< the named object itself
    static constexpr int kEvery = -2;  ///< every element of the named list

    SceneryOp op = SceneryOp::PopY;
    std::string name;           ///< scenery field name; empty for the reset steps
    int element = kSingle;      ///< kSingle, kEvery or an element index of the list
    float value = 0;            ///< alpha (0..1) or local x (page units)
    float seconds = 0;          ///< tween time, seconds
    float gaps = 0;             ///< PopYWalk: GapTime multiples waited after each element
};

struct SceneryStage {
    std::vector<SceneryStep> work;
    float seconds = 0; ///< fixed part of the wait after the stage, seconds
    float gaps = 0;    ///< GapTime multiples added to the wait
};

class SceneryStages {
public:
    /// Runs the stages in order on the map (index 0..8), then starts the map's
    /// ambient routine "MapNAni". `routineName` prefixes log lines.
    static eng::Routine Run(LevelMenu& menu, int mapIndex, const std::vector<SceneryStage>& stages,
                            std::string routineName);
    /// Does one step that needs no wait (every op but PopYWalk) at once.
    static void Apply(LevelMenu& menu, int mapIndex, const SceneryStep& step, const std::string& routineName);
    /// The objects a step addresses; a missing name or element is logged and left out.
    static std::vector<eng::GameObject*> Targets(const LevelMenu& menu, int mapIndex, const SceneryStep& step,
                                                 const std::string& routineName);
    /// Stops any running ambient routine of the map and starts it afresh, so
    /// that two openings never leave two ambient cycles on one scenery.
    static void StartAmbient(LevelMenu& menu, int mapIndex);
    /// "Map1Ani" .. "Map9Ani" for map index 0..8.
    static std::string AmbientName(int mapIndex);
};
