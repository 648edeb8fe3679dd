#pragma once
// The game's tuning holder: the level table (90 levels, 18 endless boss-area
// patterns), the tuning numbers, the nine map palettes, the fixed texts, and
// the level-to-map helpers.
//
// Everything is static so readers may write either `Tuner::LevelList` or
// `Tuner::instance->LevelList`. The holder is a behaviour of the game scene:
// its creation step fixes screenAspect from the screen and builds the table.
//
// The saved game is reached through two hooks, BossPlaceSource and
// SpeedupSource; unset, they give the saved game's defaults.
#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "levels/levelData.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

class Tuner final : public eng::Behaviour {
public:
    // ---- The scene's holder and the level table -------------------------

    /// The scene's tuning holder, published by OnCreate(); null before.
    static Tuner* instance;
    /// The levels of level mode, index = 0-based GameDb::GameLevel.
    static std::vector<levelData> LevelList;
    /// The endless boss-area patterns, index = boss type 0..17.
    static std::vector<levelData> EndlessList;

    static constexpr int LevelCount = 90;
    static constexpr int PatternCount = 18;
    static constexpr int MapCount = 9;

    /// Creation step: screenAspect from the screen's canvas width, then OnCreate().
    void Awake() override;
    void OnDestroy() override;
    /// Publishes this holder as `instance` and builds the table.
    void OnCreate();

    /// Rebuilds LevelList and EndlessList from the level design table.
    /// A malformed row is logged and thrown as LevelTableError naming the row;
    /// the lists are then left as they were.
    static void BuildLevelTable();
    /// Same, from given rows (the table's notation); the row counts must be
    /// LevelCount and PatternCount.
    static void BuildLevelTable(std::string_view levelRows, std::string_view patternRows);

    // ---- Tuning numbers ---------------------------------------------------

    /// Width of the play field in layout units for a reference height of 2272:
    /// screen width / (screen height / 2272). 1278 (a 1080 x 1920 screen) until
    /// InitScreenAspect() runs at start-up.
    static float screenAspect;
    /// Sets screenAspect from the screen size in pixels, once at start-up.
    /// A non-positive size is logged and leaves the value unchanged.
    static void InitScreenAspect(int widthPixels, int heightPixels);
    /// screen width / (screen height / 2272); 0 for a non-positive height.
    static float ScreenAspectFor(int widthPixels, int heightPixels);

    /// Upward launch speeds, world units/s: basic, two-floor-high, narrow cup.
    static constexpr float basicBallForce = 46;
    static constexpr float highBallForce = 58;
    static constexpr float narrowBallForce = 44;
    /// Seconds of one sweep leg of a normal and a fast cup; endless mode
    /// rewrites them (CupSpeedInfinity), level entry restores them.
    static float PlayerCupTime;
    static float PlayerCupFastTime;
    /// Level-mode sweep times, seconds, that RestoreLevelCupSpeeds() puts back.
    static constexpr float LevelPlayerCupTime = 2;
    static constexpr float LevelPlayerCupFastTime = 1.2f;
    /// Ball scale at the start of a try.
    static constexpr float PlayerCupSize = 1;
    /// Seconds of one sweep leg of the next cup's swing.
    static constexpr float MovingCupTime = 3.5f;
    /// Seconds of the hand's punch before the ball leaves the cup.
    static constexpr float PunchTime = 0.05f;
    /// Lean of a tilting cup, degrees; also the tilted shot's sideways factor.
    static constexpr float tileAngle = 15;
    static constexpr float delayTime = 0.5f;
    /// Endless rides: floors of a balloon ride, balloon score, rocket floors.
    static constexpr int flyFloor = 8;
    static constexpr int springFloor = 8;
    static constexpr int rocketFloor = 24;
    /// Percent chances of endless gifts.
    static constexpr int RocketRate = 2;
    static constexpr int SpringRate = 8;
    static constexpr int SpringRateUnderHigh = 7;
    /// Combo landings per extra life.
    static constexpr int comboNumber = 12;
    /// The overlay canvas sets it to 0 again at its creation.
    static int rubberBandingType;
    static constexpr int infinityFloorCount = 16;
    /// Bands of a 0..99 draw for edge floors: both sides, left, right missing.
    static constexpr int DoubleNoFloorRate = 10;
    static constexpr int LeftNoFloorRate = 20;
    static constexpr int RightNoFloorRate = 20;
    /// Floors before the first endless boss area and base of the rest length.
    static constexpr int BossStartAt = 20;
    /// Endless floor number up to which some narrow floors become basic.
    static constexpr int unleashTheEvilLevel = 150;
    static constexpr int environmentFloor = 8;
    /// Percent chances of a two-floor-high and of a special endless floor.
    static constexpr int DoubleFloorRate = 15;
    static constexpr int SpecialCupRate = 3;
    /// Bound of the draw that turns endless floors into fast floors.
    static constexpr int AllFastWheelFloor = 300;

    /// Interstitial schedule; GameMgr appends the remote schedule to it.
    static std::vector<int> interstitialShowLogic;
    static bool Tuned;

    // ---- Palettes and texts ----------------------------------------------

    static constexpr int PaletteSize = 20;
    /// UIColors[map][index]: nine palettes of twenty colours, alpha 1.
    static const std::array<std::array<eng::Color, PaletteSize>, MapCount> UIColors;
    static const std::array<std::string_view, MapCount> MapTitleText;
    static const std::array<std::string_view, 3> JohnOrFBText;
    static const std::array<std::string_view, 10> FBTitleText;
    static const std::array<std::string_view, 10> FBText;
    static const std::array<std::string_view, 3> ShareText;

    // ---- Level-to-map helpers and cup speeds ------------------------------

    /// The saved game's map cut {2,9,19,29,39,49,59,74,89} (last level of each map).
    static constexpr std::array<int, MapCount> DefaultBossPlace{2, 9, 19, 29, 39, 49, 59, 74, 89};
    /// Gives GameDb::BossPlace, read afresh on each call; unset = DefaultBossPlace.
    static std::function<std::vector<int>()> BossPlaceSource;

    /// Map index 0..8 of a 0-based level, by the saved game's map cut.
    /// A level outside the cut is clamped to it and a cut that is not nine
    /// ascending levels ending at 89 is replaced by the default, each with a
    /// warning, so the result always indexes a map.
    static int thisButtonGroup(int levelNumber);
    static int thisButtonGroup(int levelNumber, std::span<const int> BossPlace);
    /// 0-based position of a level within its map; guarded like thisButtonGroup.
    static int thisButtonNumber(int levelNumber);
    static int thisButtonNumber(int levelNumber, std::span<const int> BossPlace);

    /// Copies a level's own sweep times into the cup statics (nothing calls it).
    /// A level outside LevelList is logged and ignored.
    static void CupSpeed(int gameLevel);

    /// What CupSpeedInfinity reads of the endless run and the saved game.
    struct SpeedupInputs {
        /// Endless score of the run (GlassBallInfinity::gamePoint).
        int gamePoint = 0;
        /// GameDb::endlessABTestType2: index into the three lists below.
        int endlessABTestType2 = 1;
        /// Score at which the speed-up is complete, per type.
        std::vector<int> SpeedupLevelLimit{0, 100, 100};
        /// Full reduction of the normal sweep time, seconds, per type.
        std::vector<float> SpeedupReduceLimit{0, 0, 0};
        /// Full reduction of the fast sweep time, seconds, per type.
        std::vector<float> SpeedupReduceFastWheelLimit{0, 0, 0};
    };
    /// Gives the current SpeedupInputs; unset = the saved game's defaults at score 0.
    static std::function<SpeedupInputs()> SpeedupSource;
    /// Shortest sweep time, seconds, that the endless speed-up may set.
    static constexpr float MinCupTime = 0.1f;

    /// Speeds the endless cups up with the score, from 2 s / 1.2 s at score 0
    /// linearly down to the full reduction at the type's limit and beyond.
    static void CupSpeedInfinity();
    static void CupSpeedInfinity(const SpeedupInputs& inputs);
    /// Puts the level-mode sweep times (2 s, 1.2 s) back after an endless run.
    static void RestoreLevelCupSpeeds();

    // ---- Dump ------------------------------------------------------------

    /// LevelList, EndlessList (stored order), UIColors, the tuning numbers and
    /// the texts as one JSON object (--dump-tables).
    static nlohmann::json DumpTables();

private:
    static std::span<const int> UsableCut(std::span<const int> BossPlace);
    static int ClampLevel(int levelNumber, std::span<const int> cut, const char* caller);
    static std::vector<int> CurrentBossPlace();
};
