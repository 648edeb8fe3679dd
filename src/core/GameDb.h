#pragma once
// The saved game: progress, unlocks, cocktail states, endless tuning and best
// score, click counters and the per-level and per-attempt statistics. One
// instance per run, owned by the model store (TzDatastore::GameDb()); game
// code reads and writes the public fields directly.
#include "Technologies/ModelFields.h"

#include <cstddef>
#include <string>
#include <vector>

class GameDb {
public:
    static constexpr const char* TypeName = "GameDb";
    static const ModelFieldTable<GameDb>& Fields();

    /// Number of levels and maps the index fields refer to.
    static constexpr int LevelCount = 90;
    static constexpr int MapCount = 9;
    static constexpr int EndlessPatternSlots = 20;
    /// Most attempt records (`retrySessionList`, `endlessRetrySessionList`) a
    /// stored record keeps at load; the oldest go first. Every save rewrites
    /// them, so an unbounded list would slow every save.
    static constexpr size_t MaxSessionRecords = 2000;

    struct gameData {
        static constexpr const char* TypeName = "gameData";
        static const ModelFieldTable<gameData>& Fields();
        int levelNumber = 0;
        int retryFirstPass = 0;
        int retrySubsequentPass = 0;
        int passedCount = 0;
        float finalBandLevelFirstPass = 0;
        float timeSpentFirstPass = 0;  ///< seconds
        float enterLevelAppTime = 0;   ///< whole seconds of app time
        bool ifDark = false, ifWind = false, ifEdge = false;
    };

    struct retrySession {
        static constexpr const char* TypeName = "retrySession";
        static const ModelFieldTable<retrySession>& Fields();
        int retryNumber = 0;
        int levelNumber = 0;
        int reachFloorNumber = 0;
        std::string reachCupTop;
        std::string reachCupBottom;
        bool isFail = false;
        float speed = 0;
        float cupSize = 0;
        bool ifDark = false, ifWind = false, ifEdge = false;
    };

    struct endlessRetrySession {
        static constexpr const char* TypeName = "endlessRetrySession";
        static const ModelFieldTable<endlessRetrySession>& Fields();
        int score = 0;
        bool newHigh = false;
        float giftRate = 0;
        bool ifDark = false, ifWind = false, ifEdge = false;
        int comboCount = 0;
        int rocketCount = 0;
        int balloonCount = 0;
        std::string reachCupTop;
        std::string reachCupBottom;
    };

    static inline int LatestGameDbSchemaVersion = 0;

    int gameDbSchemaVersion = 0;
    int GameLevel = 0;
    int UnlockedLevel = 0;
    bool preGame = true;
    int endlessABTestType1 = 2;
    int endlessABTestType2 = 1;
    int intoCollectionTime = 0;
    int totalRetryTimeWholeGame = 0;
    int targetMapID = 0;
    int comboCounts = 0;
    std::vector<int> SpeedupLevelLimit{0, 100, 100};
    std::vector<float> SpeedupReduceLimit{0, 0, 0};
    std::vector<float> SpeedupReduceFastWheelLimit{0, 0, 0};
    std::vector<std::vector<int>> LevelUpPoint{
        {10, 20, 30, 45, 60, 75, 90}, {20, 40, 60, 90, 120, 150, 180}, {10, 30, 80, 120}};
    std::vector<int> LiqueurOpen = std::vector<int>(MapCount, 0);
    float clickChangeMap = 0;
    float swapChangeMap = 0;
    int clickFB = 0;
    int clickRateUs = 0;
    int clickTapToStart = 0;
    int clickOption = 0;
    int reviveCount = 0;
    std::vector<int> sharePostCard = std::vector<int>(MapCount, 0);
    int endlessHighestScore = 0;
    float endlessGiftRate = 0.7f;
    std::vector<int> BossPlace{2, 9, 19, 29, 39, 49, 59, 74, 89};
    std::vector<int> createBossCount = std::vector<int>(EndlessPatternSlots, 0);
    std::vector<int> dieInBossCount = std::vector<int>(EndlessPatternSlots, 0);
    int gameDBDataVersionNum = 0;
    bool isVirginDb = true;
    std::vector<gameData> levelList;
    std::vector<retrySession> retrySessionList;
    std::vector<endlessRetrySession> endlessRetrySessionList;
    /// Endless runs recorded over all time. The run list above is capped, so
    /// the gift rate counts runs by this number, not by the list's length.
    int endlessRunCount = 0;

    /// Appends a level attempt, dropping the oldest past MaxSessionRecords.
    void AddRetrySession(retrySession r);
    /// Appends an endless run the same way and counts it in endlessRunCount.
    void AddEndlessRun(endlessRetrySession e);

    /// Appends 90 per-level records numbered 0 to 89.
    void BuildAnalyticsList();

    /// Puts every stored value that the game uses as an index back into range
    /// (a stored record may come from an older build or a damaged store), gives
    /// the fixed-size lists their size and caps the attempt lists at
    /// MaxSessionRecords; one line per repair is added to `repairs`.
    void RepairAfterLoad(std::vector<std::string>& repairs);
};
