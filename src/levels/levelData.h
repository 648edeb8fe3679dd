#pragma once
// One level of level mode, or one endless boss-area pattern. Shared,
// read-only data once the level table is built.
#include <string>
#include <vector>

#include "levels/floorData.h"

struct levelData {
    /// The map's last level: cocktail top floor, boss intro, cocktail win.
    bool isBoss = false;
    /// Sweep time of a normal cup, seconds (read only by Tuner::CupSpeed).
    float BasicSpeed = 1.5f;
    /// Not read.
    float CupSize = 1;
    /// Sweep time of a fast cup, seconds (read only by Tuner::CupSpeed).
    float FastCupSpeed = 1;
    /// Name of the floor kind the level introduces; empty for most levels.
    std::string specialName;
    /// Dark level: the floor marked darkStartplace places the dark area.
    bool ifDark = false;
    /// Every body floor (or every boss-area floor) gets a wind zone.
    bool ifWind = false;
    /// Every body floor (or every boss-area floor) is an edge floor.
    bool ifEdge = false;
    /// Boss levels: the cocktail 0..8, equal to the map index.
    int cocktailType = 0;
    /// Wind side alternates with the floor index instead of each floor's settings.
    bool windZoneZigzag = false;
    /// Levels: bottom to top. Endless patterns: stored top first, read from the end.
    std::vector<floorData> FloorList;
};
