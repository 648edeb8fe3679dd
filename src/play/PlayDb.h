#pragma once
// The saved game as level play reaches it: the model store's record, or a
// record of play's own while no store is up (unit tests of single parts).
#include "core/GameDb.h"

GameDb& PlayGameDb();
/// The level being played, LevelList[GameDb.GameLevel]; clamped into the table.
const struct levelData& PlayLevel();
