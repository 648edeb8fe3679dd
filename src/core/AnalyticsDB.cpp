/*
 * Fills the upload record from the saved game and lists its members by name. Plain counters are
 * assigned, so they hold the values of the latest call, while the lists go through Share. Fields
 * pairs each member with the text it is known by.
 */
#include "core/AnalyticsDB.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzDatastore/TzDatastore.h"

void AnalyticsDB::__UpdateCustomFieldsBeforeUploading() {
    if (TzDatastore* store = TechMgr::Datastore()) __UpdateCustomFieldsBeforeUploading(store->GameDbShared());
}

// Without a saved game the record keeps the values of the call before. Each Share gets db next to
// the list because the list is a member of that GameDb, and a reference to it is good only while
// the object lives.
void AnalyticsDB::__UpdateCustomFieldsBeforeUploading(const std::shared_ptr<GameDb>& db) {
    if (!db) return;
    LevelList.Share(db->levelList, db);
    retrySessionList.Share(db->retrySessionList, db);
    endlessABTestType1 = db->endlessABTestType1;
    endlessABTestType2 = db->endlessABTestType2;
    // The one counter that has another name in the saved game.
    highestLevel = db->UnlockedLevel;
    endlessHighestScore = db->endlessHighestScore;
    endlessRetrySessionList.Share(db->endlessRetrySessionList, db);
    intoCollectionTime = db->intoCollectionTime;
    createBossCount.Share(db->createBossCount, db);
    dieInBossCount.Share(db->dieInBossCount, db);
    clickChangeMap = db->clickChangeMap;
    swapChangeMap = db->swapChangeMap;
    clickFB = db->clickFB;
    sharePostCard.Share(db->sharePostCard, db);
    clickRateUs = db->clickRateUs;
    clickTapToStart = db->clickTapToStart;
    clickOption = db->clickOption;
    reviveCount = db->reviveCount;
}

const ModelFieldTable<AnalyticsDB>& AnalyticsDB::Fields() {
    using R = AnalyticsDB;
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // member added to the class needs a line here to enter the table, and a line in the update
    // above to get its value from the saved game.
    static const auto t = ModelFieldTable<R>()
        .Add("endlessABTestType1", &R::endlessABTestType1)
        .Add("endlessABTestType2", &R::endlessABTestType2)
        .Add("highestLevel", &R::highestLevel)
        .Add("endlessHighestScore", &R::endlessHighestScore)
        .Add("intoCollectionTime", &R::intoCollectionTime)
        .Add("clickChangeMap", &R::clickChangeMap)
        .Add("swapChangeMap", &R::swapChangeMap)
        .Add("clickFB", &R::clickFB)
        .Add("clickRateUs", &R::clickRateUs)
        .Add("clickTapToStart", &R::clickTapToStart)
        .Add("clickOption", &R::clickOption)
        .Add("reviveCount", &R::reviveCount)
        .Add("sharePostCard", &R::sharePostCard)
        .Add("LevelList", &R::LevelList)
        .Add("retrySessionList", &R::retrySessionList)
        .Add("endlessRetrySessionList", &R::endlessRetrySessionList)
        .Add("createBossCount", &R::createBossCount)
        .Add("dieInBossCount", &R::dieInBossCount);
    return t;
}
