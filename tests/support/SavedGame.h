#pragma once
// Progress a player already has, written to a data folder's preferences store
// before the game boots there, the way the model store keeps it: one entry
// named after the record type, holding the record as JSON.
#include "Technologies/ModelFields.h"
#include "core/GameDb.h"
#include "levels/Tuner.h"
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace eng::test {

/// The saved game of a player who has won every level below `unlocked`: past
/// the first launch, the last won level's successor as the current level, and
/// each boss won so far a cocktail already looked at in the collection.
inline GameDb PlayedUpTo(int unlocked) {
    GameDb db;
    db.preGame = false;
    db.isVirginDb = false;
    db.BuildAnalyticsList();
    db.UnlockedLevel = unlocked;
    db.GameLevel = std::min(unlocked, GameDb::LevelCount - 1);
    for (size_t m = 0; m < db.BossPlace.size() && m < db.LiqueurOpen.size(); ++m)
        if (db.BossPlace[m] < unlocked) db.LiqueurOpen[m] = 2;
    return db;
}

/// Stores `db` in `dataDir` for the next boot there.
inline void PlaceSavedGame(const std::filesystem::path& dataDir, const GameDb& db) {
    Prefs prefs(PrefsDef{.file = dataDir / Prefs::FileName});
    prefs.SetString(GameDb::TypeName, ModelToJsonText(db));
    ASSERT_TRUE(prefs.Save()) << "the saved game could not be written to " << dataDir;
}

} // namespace eng::test
