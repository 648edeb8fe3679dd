/*
 * Gives level play its saved record and the level entry that record points at. The store is asked
 * again at each call, so once one is up its record takes the place of the local one.
 */
#include "play/PlayDb.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"
#include "levels/Tuner.h"
#include "platform/Log.h"

#include <algorithm>

GameDb& PlayGameDb() {
    if (TzDatastore* store = TechMgr::Datastore()) return store->GameDb();
    static GameDb local;
    return local;
}

const levelData& PlayLevel() {
    if (Tuner::LevelList.empty()) Tuner::BuildLevelTable();
    int n = static_cast<int>(Tuner::LevelList.size());
    int level = PlayGameDb().GameLevel;
    if (level < 0 || level >= n) {
        eng::Log::Warning("GameLevel " + std::to_string(level) + " is outside the level table; clamped");
        level = std::clamp(level, 0, n - 1);
    }
    return Tuner::LevelList[static_cast<size_t>(level)];
}
