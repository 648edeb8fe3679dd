#pragma once
// The open and restart routines of the nine maps as stage tables, one table
// per routine, read by SceneryStages::Run. Every table ends by starting the
// map's ambient routine (the interpreter does that).
#include "ui/SceneryStage.h"

#include <vector>

class MapSceneryTables {
public:
    /// "MapNOpenAni" of map index 0..8 (out of range: empty).
    static const std::vector<SceneryStage>& Open(int mapIndex);
    /// "MapNRestart" of map index 0..8 (out of range: empty).
    static const std::vector<SceneryStage>& Restart(int mapIndex);
};
