#pragma once
// The game's own part of each telemetry upload, filled from the saved game
// just before an upload. Its lists are the saved game's own lists, shared,
// not copied: a record appended to the saved game shows in the next upload.
// Never stored.
#include "Technologies/ModelFields.h"
#include "core/GameDb.h"

#include <memory>

class AnalyticsDB {
public:
    static constexpr const char* TypeName = "AnalyticsDB";
    static const ModelFieldTable<AnalyticsDB>& Fields();

    int endlessABTestType1 = 0;
    int endlessABTestType2 = 0;
    int highestLevel = 0;
    int endlessHighestScore = 0;
    int intoCollectionTime = 0;
    float clickChangeMap = 0;
    float swapChangeMap = 0;
    int clickFB = 0;
    int clickRateUs = 0;
    int clickTapToStart = 0;
    int clickOption = 0;
    int reviveCount = 0;
    ModelListRef<int> sharePostCard{std::vector<int>(GameDb::MapCount, 0)};
    ModelListRef<GameDb::gameData> LevelList;
    ModelListRef<GameDb::retrySession> retrySessionList;
    ModelListRef<GameDb::endlessRetrySession> endlessRetrySessionList;
    ModelListRef<int> createBossCount;
    ModelListRef<int> dieInBossCount;

    /// Copies the counters from the saved game and shares its lists.
    void __UpdateCustomFieldsBeforeUploading(const std::shared_ptr<GameDb>& db);
    /// The same with the model store's saved game; nothing without a model store.
    void __UpdateCustomFieldsBeforeUploading();
};
