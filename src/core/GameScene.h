#pragma once
// The hub view: every game subsystem reaches the game's interface objects
// through GameScene::instance, and the statics below are the global screen
// state shared by all of them (input lock, map flag, mode, end of try,
// attempt counters, ad-pacing clock). SceneStatus names the screen on top and
// decides what the back key does.
//
// Its results writers (saveWinData ... ShowNewHigh) are in GameSceneResults.cpp.
#include "core/BaseScene.h"
#include "core/GameDb.h"
#include "platform/Math.h"
#include "platform/anim/Routine.h"

#include <functional>
#include <string_view>
#include <vector>

class GameScene final : public BaseScene {
public:
    static constexpr const char* ClassName = "GameScene";
    using Objects = std::vector<eng::Handle<eng::GameObject>>;

    enum class StayInScene {
        Null = 0,
        Game = 1,
        Pause = 2,
        Home = 3,
        Map = 4,
        LockedMap = 5,
        Collection = 6,
        JohnOrFB = 7,
        OptionBoard = 8,
        Credits = 9,
        Share = 10,
        Revive = 11,
    };
    static std::string_view StatusName(StayInScene s);

    // ---- Scene references, in declaration order ---------------------------
    Objects gameCanvas;
    Objects maps;
    eng::Handle<eng::GameObject> BGPanel;
    eng::Handle<eng::GameObject> CreateLevelPoint;
    eng::Handle<eng::GameObject> CreateEndlessPoint;
    eng::Handle<eng::GameObject> FadeImage;
    eng::Handle<eng::GameObject> TopLevelText;
    eng::Handle<eng::GameObject> TopTryText;
    eng::Handle<eng::GameObject> HomeSceneBlockImage;
    eng::Handle<eng::GameObject> UIObjects;
    eng::Handle<eng::GameObject> ExtraLifeEmptyHeart;
    eng::Handle<eng::GameObject> ExtraLifeHeart;
    eng::Handle<eng::GameObject> ExtraLifeCircle;
    eng::Handle<eng::GameObject> ExtraLifeCircleRainbow;
    eng::Handle<eng::GameObject> NewHighText;
    eng::Handle<eng::GameObject> NewHighLight;
    eng::Handle<eng::GameObject> HeartGroup;
    Objects ExtraLifeLittleHeart;
    eng::Handle<eng::GameObject> ShootButton;
    eng::Handle<eng::GameObject> LevelMenuBoard;
    eng::Handle<eng::GameObject> MapUIGroup;
    Objects ButtonGroup;
    Objects IconImage;
    Objects IconShadow;
    eng::Handle<eng::GameObject> LevelUIGroup;
    eng::Handle<eng::GameObject> BossLevelUIGroup;
    Objects BossBannerObj;
    Objects LiqueurRedDot;
    Objects LiqueurRedDotText;
    eng::Handle<eng::GameObject> CheatButtonGroup;
    /// Which screen is on top; Home from the first frame on.
    StayInScene SceneStatus = StayInScene::Null;
    Objects LevelButtonGroup;

    // ---- The global screen state --------------------------------------------
    static inline GameScene* instance = nullptr;
    /// Input lock: set while a view transition, a shot or an animation runs.
    static inline bool changing = false;
    static inline bool isInLevelMode = true;
    static inline eng::Color halfWhite{180.f / 255.f, 180.f / 255.f, 180.f / 255.f, 1};
    /// The map view is on screen; map swipes are allowed.
    static inline bool inMap = false;
    /// Seconds added to every cup sweep leg.
    static inline float rubberBandingExtraTime = 0;
    /// Extra cup size, layout units.
    static inline float rubberBandingExtraSize = 0;
    /// Level entries and losses since the last interstitial.
    static inline int oneStageAttempNumber = 0;
    /// Failed attempts on the current level.
    static inline int oneStageAnyliticsAttempNumber = 0;
    /// Engine time, seconds, of the last level entry or interstitial.
    static inline float StartGameTime = 0;
    static inline int addUpAttempNumber = 0;
    static inline int straightWinNumber = 0;
    /// No ball is in play.
    static inline bool GameOver = true;

    /// Puts every static back to its launch value (a new world in tests).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnViewEnable() override;
    void OnViewDisable() override;
    eng::Routine startLevel();

    /// The back-key dispatch without the key test (the on-screen back button).
    void Clicky();
    /// The in-level menu button: to the map, or home from an endless run.
    void GoMenuOrHome();
    eng::Routine GoHomeAni();
    void GoHome();

    /// The way into endless mode (docs/endless.md): the home screen's
    /// EndlessButton, once the home screen has gone, calls it. The map board
    /// goes, the game view shows the in-level interface, and the endless root
    /// (CreateEndlessPoint) is activated: its first activation runs the run
    /// flow's creation and first-frame steps, every later one a fresh run.
    void EnterEndless();
    /// The way out: behind a white fade the endless run is taken down, the
    /// level-mode state and the map board come back, and the home screen
    /// opens as after start-up.
    eng::Routine EndlessHomeAni();

    /// A revive offer opened over the level: the back key now declines it
    /// instead of opening the options board under it. EndReviveOffer puts the
    /// status back to what it was (Game), unless something else changed it.
    void BeginReviveOffer();
    void EndReviveOffer();

    // ---- Results (GameSceneResults.cpp) -------------------------------------
    void saveWinData();
    void saveLoseData();
    void saveRetryData(bool ifWin);
    void saveEndlessData(bool ifNewHigh, int combo, int rocket, int balloon);
    /// Records the endless run on screen once, whoever ends it (a game over
    /// by floor touch or cup fall, or leaving): the first caller stores a new
    /// best and writes the run's record; a later caller of the same run finds
    /// it recorded and gets false. `newHigh` tells whether this record set a
    /// new best.
    static bool RecordEndlessRun(bool* newHigh = nullptr);
    void UnlockLevel();
    eng::Routine ShowNewHigh();
    /// The endless line under the hearts after the new-best flash: the stored
    /// best, or the run's score while the run is above it.
    void RefreshBestLine();

private:
    void Dispatch();
    StayInScene m_statusBeforeRevive = StayInScene::Game;
    /// The screen at the last heap trim (Update).
    StayInScene m_trimmedAt = StayInScene::Null;
    /// The level record of GameDb::GameLevel, the list grown to 90 when short; null when out of range.
    static GameDb* SavedGame();
    static GameDb::gameData* LevelRecord(GameDb& db);
    static float TryTime();
    static void Persist();
};
