#pragma once
// The level-mode controller of the game view. A level is played on a fresh
// copy of the level template; every intro and every restart makes a new copy
// and destroys the one before, and a handle to a destroyed copy tests absent.
//
//   CreateLevel.cpp        creation step, entering from the map, the win's
//                          outcome, the returns to the map, the restart
//   CreateLevelIntro.cpp   the intro, its banner, the boss intro, the pulse of
//                          the furthest unlocked level's button
//   CreateLevelPacing.cpp  acts on the interstitial pacing decision (AdPacing)
//   CreateLevelRevive.cpp  the revive offer, its countdown and both revives
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <string>
#include <vector>

class CreateLevel final : public eng::Behaviour {
public:
    using Objects = std::vector<eng::Handle<eng::GameObject>>;

    static inline CreateLevel* instance = nullptr;
    /// The copy in play; absent until the first intro and once destroyed.
    static inline eng::Handle<eng::GameObject> CurrentLevel;
    /// The copy being replaced, until it is destroyed.
    static inline eng::Handle<eng::GameObject> PrevLevel;
    /// Layout y of the cup the ball rested in when its cup fell.
    static inline float heightOfTheCup = 0;
    /// Set by the intro and the returns; the ball's begin routine waits longer and drops faster.
    static inline bool ifLevelUpStall = false;
    /// Hooks of neighbouring work, unset until it lands.
    static inline std::function<void(eng::GameObject* bar)> EffectAni;
    static inline std::function<int(eng::GameObject* topCup)> CocktailTypeOf;
    /// The full-screen cross-promotion advert; true when one was shown. Unset: nothing to show.
    static inline std::function<bool()> ShowCrossPromotion;

    // ---- Scene references -------------------------------------------------
    /// Full-screen panel of the fades between map and level.
    eng::Handle<eng::GameObject> WhiteImage;
    eng::TemplateRef ModelLevel{"templates/Level"};
    /// Backing panel of the level banner and its two lines.
    eng::Handle<eng::GameObject> LevelBlock;
    eng::Handle<eng::GameObject> LevelBlockText;
    eng::Handle<eng::GameObject> LevelBlockText2;
    /// Nine floor templates by floor kind code.
    std::vector<eng::TemplateRef> FloorPrefab;
    /// Nine top floors of the boss levels by cocktail type.
    std::vector<eng::TemplateRef> CocktailFloorPrefab;
    /// Wind zones: [0] pushes left, [1] right.
    std::vector<eng::TemplateRef> WindZone;
    /// The two glasses of the boss intro: [0] the glass, [1] its coloured part.
    Objects BossCup1Obj, BossCup2Obj;
    /// Flash bars of the left glass, the right glass and the whole boss intro.
    Objects BossCup1EffectBar, BossCup2EffectBar, BossEffectBar;
    eng::Handle<eng::GameObject> BossCup1EffectBarGroup, BossCup2EffectBarGroup, BossEffectBarGroup;
    /// Where the level copies go; this object when unset.
    eng::Handle<eng::GameObject> LevelRoot;
    /// Shoot area used while the hub view has none.
    eng::Handle<eng::GameObject> ShootButton;

    // ---- Revive offer state -------------------------------------------------
    /// The offer in progress follows a cup fall (true) or a floor touch.
    bool ifFall = false;
    enum class ReviveState { None, LeadIn, Popping, Counting, AwaitingReward, Reviving, Declining };
    ReviveState reviveState = ReviveState::None;
    static const char* ReviveStateName(ReviveState s);

    /// Copies made in this run (intros and restarts).
    int tries = 0;
    /// Levels won in this run.
    int wins = 0;

    void Awake() override;
    void OnDestroy() override;

    // ---- Entry and intro (CreateLevelIntro.cpp) -------------------------------
    void EnterTheLevel(int targetLevel, eng::GameObject* thisButton = nullptr);
    eng::Routine LevelUp();
    eng::Routine BossCupClickAni();
    void startButtonAni();
    void stopButtonAni();
    eng::Routine nowButtonAni();
    /// Banner texts and sizes for a level (pure; the intro applies them).
    struct Banner {
        bool boss = false;
        std::string line1, line2;
        float size1 = 180, size2 = 100;
    };
    static Banner BannerFor(int gameLevel, int targetMapID, bool isBoss);

    // ---- Completion and return (CreateLevel.cpp) ------------------------------
    /// Where the last won level led.
    enum class WinOutcome { None, NextLevel, Map, MapWithPostCheck, MapWithBartender, MapPass, LastLevel };
    WinOutcome lastOutcome = WinOutcome::None;
    static const char* WinOutcomeName(WinOutcome o);
    /// The level was won and its animation is over.
    void createLevel();
    eng::Routine NewUnlockChecker();
    /// Opens the cocktail-post panel for the first matching map; brings the
    /// map arrows back when none matches.
    void FBLikePostCheck();
    /// The map whose cocktails the post panel draws from: the first i with
    /// BossPlace[i] < unlocked and BossPlace[i + 1] >= gameLevel; -1 for none.
    static int LikePostMap(const std::vector<int>& bossPlace, int unlockedLevel, int gameLevel);
    eng::Routine MapLevelUp();
    eng::Routine BackToMenu();
    /// The restart after a lost try.
    eng::Routine WhiteAni();
    /// The prompt test: passes (and clears both counters) past the remote thresholds.
    static bool PromptTestPasses();
#ifndef NDEBUG
    void FastWin();
    void FastLose();
#endif

    // ---- Pacing (CreateLevelPacing.cpp) ---------------------------------------
    void InterstitialPacing();
    void OnInterstitialClosed();

    // ---- Revive offer (CreateLevelRevive.cpp) ---------------------------------
    eng::Routine CreateReviveAni();
    eng::Routine CreateFallReviveAni();
    void reviveButton();
    void noReviveButton();
    void OnVideoRewarded(const std::string& type, double amount);
    eng::Routine reviveAni();
    eng::Routine fallReviveAni();
    eng::Routine noReviveAni();
    /// An offer is open (from its lead-in to its close).
    bool ReviveOfferOpen() const;

    /// Rewarded video: ready, and a request for one.
    static bool HasVideo();
    static void LoadVideo();

    /// The full-screen shoot area under the in-level interface (the hub
    /// view's, else this flow's); a press on it shoots the ball. It is active
    /// from a level copy's creation until the level is taken down for the map.
    static eng::GameObject* ShootArea();
    static void ShowShootArea(bool on);

    /// The button of a 0-based level on the map; null when the map has none.
    static eng::GameObject* LevelButton(int level);

private:
    /// The revive lead-out both revives share: panel away, colours back, blur down.
    eng::Routine reviveOpening();
    /// The short-schedule warning was given in this game.
    static inline bool s_scheduleWarned = false;
    /// A new copy of the level template under the level root.
    eng::GameObject* NewCopy();
    /// Stops the level on screen: the ball is discarded, every cup stops.
    void StopLevel();
    /// Behind the white fade: the level stops, its interface goes and the map
    /// board comes up; true when there was a level to take down (the caller waits).
    bool TakeDownLevelForMap();
    /// The white fade clears over the map and the old copy goes.
    void RevealMap();
    /// Starts the floor builder of the copy in play.
    void StartBuilder();
    void Bounce(eng::GameObject* button);
    void FadeWhiteIn(float duration);
    void FadeWhiteOut(float duration);
    void MapMusic();
    eng::Routine ReturnThenLikeCheck();
    void ApplyBanner(const Banner& b);

    void PanelIn();
    void PanelOut();
    void BlurDown();
    void StartCountdown();
    void ResetSpring();
    void SetToRight();
};
