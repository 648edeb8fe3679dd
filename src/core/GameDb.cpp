/*
 * Keeps the saved game's statistics bounded, repairs a freshly loaded record and names the fields
 * that are stored. RepairAfterLoad belongs between loading and first use, because the values it
 * checks serve as indices elsewhere. It works in place and describes its repairs as text lines;
 * its helpers return early on a good value, so an intact record yields no lines. The Fields tables
 * tie each stored name to a member, and the attempt lists are trimmed both on append and on load
 * to the same limit.
 */
#include "core/GameDb.h"

#include <algorithm>

// Expects an empty levelList. The records are appended, so only then does a record's position
// equal its levelNumber, the rule RepairAfterLoad enforces later.
void GameDb::BuildAnalyticsList() {
    for (int i = 0; i < LevelCount; ++i) {
        gameData d;
        d.levelNumber = i;
        levelList.push_back(d);
    }
}

namespace {

// Both bounds are inclusive, and lo must not exceed hi, as std::clamp requires. A GameLevel of 95
// with bounds 0 and 89 becomes 89 and adds "GameLevel 95 out of range, set to 89".
void ClampIndex(const char* name, int& v, int lo, int hi, std::vector<std::string>& repairs) {
    if (v >= lo && v <= hi) return;
    int fixed = std::clamp(v, lo, hi);
    repairs.push_back(std::string(name) + " " + std::to_string(v) + " out of range, set to " + std::to_string(fixed));
    v = fixed;
}

// A list of fixed size: padded when short, cut when long.
template <class T>
void FixLength(const char* name, std::vector<T>& v, size_t n, std::vector<std::string>& repairs) {
    if (v.size() == n) return;
    repairs.push_back(std::string(name) + " had " + std::to_string(v.size()) + " entries, " +
                      (v.size() < n ? "padded" : "cut") + " to " + std::to_string(n));
    // Comes after the message, which reports the old size. New entries are value-initialised: a
    // list of 7 ints brought to 9 gains two zeros, and one of 12 loses its last three.
    v.resize(n);
}

// A growing list: the oldest entries go first.
template <class T>
void CapLength(const char* name, std::vector<T>& v, size_t most, std::vector<std::string>& repairs) {
    if (v.size() <= most) return;
    repairs.push_back(std::string(name) + " had " + std::to_string(v.size()) + " entries, the oldest dropped to keep " +
                      std::to_string(most));
    // New records are added at the back, so the oldest stand at the front. With 2003 entries and a
    // limit of 2000, end minus 2000 is begin plus 3, and the first three go. The early return
    // above keeps the iterator from stepping before begin.
    v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(most));
}

// The same without a repair line: the steady trimming of a full list.
template <class T>
void DropOldest(std::vector<T>& v, size_t most) {
    // The size test is needed for the same iterator arithmetic. After one append to a full list
    // exactly one entry is removed.
    if (v.size() > most) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(most));
}

} // namespace

void GameDb::AddRetrySession(retrySession r) {
    retrySessionList.push_back(std::move(r));
    // Trimming after the append means the new attempt is kept and an old one makes room for it.
    DropOldest(retrySessionList, MaxSessionRecords);
}

void GameDb::AddEndlessRun(endlessRetrySession e) {
    endlessRetrySessionList.push_back(std::move(e));
    DropOldest(endlessRetrySessionList, MaxSessionRecords);
    // Counts on when the list no longer grows: after 2001 runs from an empty record the list holds
    // 2000 entries and the counter says 2001.
    endlessRunCount += 1;
}

// Defaults are read from a newly constructed GameDb, so they are written down only once, in the
// member initialisers. Values are brought into range one by one, while a broken map cut is
// replaced as a whole.
void GameDb::RepairAfterLoad(std::vector<std::string>& repairs) {
    const int lastLevel = LevelCount - 1;
    ClampIndex("GameLevel", GameLevel, 0, lastLevel, repairs);
    ClampIndex("UnlockedLevel", UnlockedLevel, 0, lastLevel, repairs);
    ClampIndex("targetMapID", targetMapID, 0, MapCount - 1, repairs);
    // The bound comes from the default LevelUpPoint with its three rows, giving 0 to 2, and not
    // from the loaded table, which is brought to that row count only further down.
    ClampIndex("endlessABTestType1", endlessABTestType1, 0, static_cast<int>(GameDb().LevelUpPoint.size()) - 1, repairs);
    ClampIndex("endlessABTestType2", endlessABTestType2, 0, 2, repairs);

    // The map cut must hold one ascending last level per map, ending at the last level.
    const std::vector<int> defaultBoss = GameDb().BossPlace;
    // The size test stands first because && stops there, so back() and front() are not called on
    // an empty list. is_sorted accepts equal neighbours and adjacent_find rules them out, so
    // together they demand strictly rising levels: 2, 9, 9 would fail.
    bool bossOk = BossPlace.size() == static_cast<size_t>(MapCount) && BossPlace.back() == lastLevel &&
                  BossPlace.front() >= 0 && std::is_sorted(BossPlace.begin(), BossPlace.end()) &&
                  std::adjacent_find(BossPlace.begin(), BossPlace.end()) == BossPlace.end();
    if (!bossOk) {
        repairs.push_back("BossPlace was not an ascending list of 9 levels ending at 89, set to the default");
        BossPlace = defaultBoss;
    }

    FixLength("LiqueurOpen", LiqueurOpen, MapCount, repairs);
    // The length is settled first, so the loop covers one entry per map. Each state is held to 0
    // to 2, and the repair line names the entry by its index.
    for (size_t i = 0; i < LiqueurOpen.size(); ++i) {
        std::string name = "LiqueurOpen[" + std::to_string(i) + "]";
        ClampIndex(name.c_str(), LiqueurOpen[i], 0, 2, repairs);
    }
    FixLength("sharePostCard", sharePostCard, MapCount, repairs);
    FixLength("createBossCount", createBossCount, EndlessPatternSlots, repairs);
    FixLength("dieInBossCount", dieInBossCount, EndlessPatternSlots, repairs);
    FixLength("SpeedupLevelLimit", SpeedupLevelLimit, 3, repairs);
    FixLength("SpeedupReduceLimit", SpeedupReduceLimit, 3, repairs);
    FixLength("SpeedupReduceFastWheelLimit", SpeedupReduceFastWheelLimit, 3, repairs);
    for (size_t i = 0; i < LevelUpPoint.size(); ++i)
        if (LevelUpPoint[i].empty()) {
            repairs.push_back("LevelUpPoint[" + std::to_string(i) + "] was empty, set to the default row");
            // Binding a reference to a member of a temporary keeps the whole temporary alive to
            // the end of the block, so def is still valid on the next line.
            const auto& def = GameDb().LevelUpPoint;
            // The loaded table may have more rows than the default, so the index is held to the
            // last default row. An empty row 4 is filled from default row 2, and the cut below
            // then drops it.
            LevelUpPoint[i] = def[std::min(i, def.size() - 1)];
        }
    if (LevelUpPoint.size() > GameDb().LevelUpPoint.size()) {
        repairs.push_back("LevelUpPoint had " + std::to_string(LevelUpPoint.size()) + " rows, cut to " +
                          std::to_string(GameDb().LevelUpPoint.size()));
        LevelUpPoint.resize(GameDb().LevelUpPoint.size());
    }
    if (LevelUpPoint.size() < GameDb().LevelUpPoint.size()) {
        repairs.push_back("LevelUpPoint had " + std::to_string(LevelUpPoint.size()) + " rows, missing rows restored");
        const auto def = GameDb().LevelUpPoint;
        // Only the missing rows are taken from the default. A table loaded with one row keeps it
        // and gains default rows 1 and 2.
        for (size_t i = LevelUpPoint.size(); i < def.size(); ++i) LevelUpPoint.push_back(def[i]);
    }

    CapLength("retrySessionList", retrySessionList, MaxSessionRecords, repairs);
    CapLength("endlessRetrySessionList", endlessRetrySessionList, MaxSessionRecords, repairs);
    // A record from before the run counter counts the runs its list holds.
    if (endlessRunCount < static_cast<int>(endlessRetrySessionList.size())) {
        // A counter of 0 beside a filled list is what a record from before the counter looks like,
        // so it is raised without a repair line. Other values that are too low are reported.
        if (endlessRunCount != 0)
            repairs.push_back("endlessRunCount " + std::to_string(endlessRunCount) + " below the runs listed");
        endlessRunCount = static_cast<int>(endlessRetrySessionList.size());
    }

    // Once the first run has built it, the per-level list is indexed by every level.
    if (levelList.size() > static_cast<size_t>(LevelCount)) {
        repairs.push_back("levelList had " + std::to_string(levelList.size()) + " records, cut to 90");
        levelList.resize(LevelCount);
    }
    // An empty list is left alone while preGame is set. Filling it here would make a later
    // BuildAnalyticsList append a second set of 90.
    if (!levelList.empty() || !preGame) {
        if (levelList.size() < static_cast<size_t>(LevelCount)) {
            repairs.push_back("levelList had " + std::to_string(levelList.size()) + " records, completed to 90");
            while (levelList.size() < static_cast<size_t>(LevelCount)) {
                gameData d;
                // The size before the push is the index the record will get: a list of 88 receives
                // records numbered 88 and 89.
                d.levelNumber = static_cast<int>(levelList.size());
                levelList.push_back(d);
            }
        }
        // Runs after the completion, so index 89 exists. The position wins over the stored number,
        // and the record's other statistics stay as they were.
        for (int i = 0; i < LevelCount; ++i)
            if (levelList[static_cast<size_t>(i)].levelNumber != i) {
                repairs.push_back("levelList[" + std::to_string(i) + "].levelNumber " +
                                  std::to_string(levelList[static_cast<size_t>(i)].levelNumber) + " set to " +
                                  std::to_string(i));
                levelList[static_cast<size_t>(i)].levelNumber = i;
            }
    }
}

// The table is built at the first call and shared afterwards. The strings are the stored names and
// need not follow the C++ names: a member can be renamed, but a changed string no longer matches
// records already saved.
const ModelFieldTable<GameDb::gameData>& GameDb::gameData::Fields() {
    using R = gameData;
    static const auto t = ModelFieldTable<R>()
        .Add("levelNumber", &R::levelNumber)
        .Add("retryFirstPass", &R::retryFirstPass)
        .Add("retrySubsequentPass", &R::retrySubsequentPass)
        .Add("passedCount", &R::passedCount)
        .Add("finalBandLevelFirstPass", &R::finalBandLevelFirstPass)
        .Add("timeSpentFirstPass", &R::timeSpentFirstPass)
        .Add("enterLevelAppTime", &R::enterLevelAppTime)
        .Add("ifDark", &R::ifDark)
        .Add("ifWind", &R::ifWind)
        .Add("ifEdge", &R::ifEdge);
    return t;
}

// A member added to retrySession needs its own Add line here, since the table knows only what is
// listed.
const ModelFieldTable<GameDb::retrySession>& GameDb::retrySession::Fields() {
    using R = retrySession;
    static const auto t = ModelFieldTable<R>()
        .Add("retryNumber", &R::retryNumber)
        .Add("levelNumber", &R::levelNumber)
        .Add("reachFloorNumber", &R::reachFloorNumber)
        .Add("reachCupTop", &R::reachCupTop)
        .Add("reachCupBottom", &R::reachCupBottom)
        .Add("isFail", &R::isFail)
        .Add("speed", &R::speed)
        .Add("cupSize", &R::cupSize)
        .Add("ifDark", &R::ifDark)
        .Add("ifWind", &R::ifWind)
        .Add("ifEdge", &R::ifEdge);
    return t;
}

const ModelFieldTable<GameDb::endlessRetrySession>& GameDb::endlessRetrySession::Fields() {
    using R = endlessRetrySession;
    static const auto t = ModelFieldTable<R>()
        .Add("score", &R::score)
        .Add("newHigh", &R::newHigh)
        .Add("giftRate", &R::giftRate)
        .Add("ifDark", &R::ifDark)
        .Add("ifWind", &R::ifWind)
        .Add("ifEdge", &R::ifEdge)
        .Add("comboCount", &R::comboCount)
        .Add("rocketCount", &R::rocketCount)
        .Add("balloonCount", &R::balloonCount)
        .Add("reachCupTop", &R::reachCupTop)
        .Add("reachCupBottom", &R::reachCupBottom);
    return t;
}

const ModelFieldTable<GameDb>& GameDb::Fields() {
    using R = GameDb;
    // LatestGameDbSchemaVersion is static and so has no member pointer to give to Add; a getter
    // supplies it instead. The three session and level lists hold structs that bring their own
    // Fields tables.
    static const auto t = ModelFieldTable<R>()
        // The schema constant is written first, as the stored form always carried it; never read back.
        .Getter("LatestGameDbSchemaVersion", [](const R&) { return LatestGameDbSchemaVersion; })
        .Add("gameDbSchemaVersion", &R::gameDbSchemaVersion)
        .Add("GameLevel", &R::GameLevel)
        .Add("UnlockedLevel", &R::UnlockedLevel)
        .Add("preGame", &R::preGame)
        .Add("endlessABTestType1", &R::endlessABTestType1)
        .Add("endlessABTestType2", &R::endlessABTestType2)
        .Add("intoCollectionTime", &R::intoCollectionTime)
        .Add("totalRetryTimeWholeGame", &R::totalRetryTimeWholeGame)
        .Add("targetMapID", &R::targetMapID)
        .Add("comboCounts", &R::comboCounts)
        .Add("SpeedupLevelLimit", &R::SpeedupLevelLimit)
        .Add("SpeedupReduceLimit", &R::SpeedupReduceLimit)
        .Add("SpeedupReduceFastWheelLimit", &R::SpeedupReduceFastWheelLimit)
        .Add("LevelUpPoint", &R::LevelUpPoint)
        .Add("LiqueurOpen", &R::LiqueurOpen)
        .Add("clickChangeMap", &R::clickChangeMap)
        .Add("swapChangeMap", &R::swapChangeMap)
        .Add("clickFB", &R::clickFB)
        .Add("clickRateUs", &R::clickRateUs)
        .Add("clickTapToStart", &R::clickTapToStart)
        .Add("clickOption", &R::clickOption)
        .Add("reviveCount", &R::reviveCount)
        .Add("sharePostCard", &R::sharePostCard)
        .Add("endlessHighestScore", &R::endlessHighestScore)
        .Add("endlessGiftRate", &R::endlessGiftRate)
        .Add("BossPlace", &R::BossPlace)
        .Add("createBossCount", &R::createBossCount)
        .Add("dieInBossCount", &R::dieInBossCount)
        .Add("gameDBDataVersionNum", &R::gameDBDataVersionNum)
        .Add("isVirginDb", &R::isVirginDb)
        .Add("levelList", &R::levelList)
        .Add("retrySessionList", &R::retrySessionList)
        .Add("endlessRetrySessionList", &R::endlessRetrySessionList)
        .Add("endlessRunCount", &R::endlessRunCount);
    return t;
}
