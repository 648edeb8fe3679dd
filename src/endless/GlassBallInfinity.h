#pragma once
// The endless ball, the ice cube of an endless run. It drops
// into the start cup, is shot upward by a tap with the launch speed of its
// cup's kind, and its contacts drive the run: a landing in a new cup scrolls
// the tower, sets the score to that floor's number, announces the first pass
// of the best score and asks the generator for the next floor; a floor touch
// spends an extra life or ends the run.
//
// It shares the level ball's shot and rest mechanics (the cup's colliders
// open for the shot, the launch floor catches a ball that falls back, a
// stuck ball is kicked again every 3 s) and honours the input lock.
//
//   GlassBallInfinity.cpp        creation, drop-in, shot, contacts, landings
//   GlassBallInfinityCombo.cpp   the combo step, ring, texts and lives
//   GlassBallInfinityLoss.cpp    floor touch, revives and game over
//   GlassBallInfinityRides.cpp   the rocket and balloon rides
#include "platform/anim/Routine.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

#include <vector>

class PlayerCup;
class Floor;

class GlassBallInfinity final : public eng::Behaviour, public eng::PhysicsListener {
public:
    using Objects = std::vector<eng::Handle<eng::GameObject>>;

    static inline GlassBallInfinity* instance = nullptr;
    /// The score: FloorPoint of the floor last reached (plus a ride's bonus while it runs).
    static inline int gamePoint = 0;
    /// Extra lives held, 0..3.
    static inline int extraLife = 0;
    /// Combo landings toward the next extra life.
    static inline int comboCount = 0;
    /// The last shot was quick (its cup's PlayerCup.keepCombo).
    static inline bool keepCombo = false;
    /// Endless kind codes of the cup last reached and of the cup above it.
    static inline int nowCupType = 0;
    static inline int nextCupType = 0;

    /// World height above which the tower's origin is moved back (Rebase), world units.
    static constexpr float kRebaseAt = 540;
    /// Seconds between rescue kicks of a ball that stays in the air.
    static constexpr float kRescueInterval = 3;
    /// How far below its launch floor a flying ball counts as a floor touch, world units.
    static constexpr float kBelowLaunchFloor = 1.5f;

    // ---- Scene references and state -------------------------------------------
    Objects EffectBar;
    eng::Handle<eng::GameObject> TheCup;
    eng::Handle<eng::GameObject> World;
    eng::Handle<eng::GameObject> Hand;
    eng::TemplateRef StarPartical;
    eng::TemplateRef LuckyText;
    eng::Handle<eng::GameObject> ComboTextOnBall;
    eng::Handle<eng::GameObject> LightImage;
    eng::Handle<eng::GameObject> GlassBallImage;
    /// World height of a ride's landing floor (written by the generator).
    float BuildPointY = 0;
    bool inCup = false;
    bool fly = false;
    int rocketCount = 0;
    int balloonCount = 0;
    /// Extra lives earned from full combo rings in this run.
    int howManyCombo = 0;
    bool canPunch = true;
    bool overHigh = false;
    int once = 0;
    /// Floor touches and cup falls handled (each starts one revive or the game over).
    int losses = 0;
    /// A revive runs: further floor contacts of the same loss are ignored.
    bool reviving = false;
    /// The ball has landed in a cup in this run: nowCupType and nextCupType
    /// name this run's cups, even once TheCup is gone (a ride scrolls it away).
    bool landed = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The shot entry (pointer-down on GameScene.ShootButton).
    void ShootBallBasic();
    void intoCup();
    eng::Routine BallBegin();
    eng::Routine selfDistruct(eng::Handle<eng::GameObject> star);

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;

    // ---- Combo ring and extra lives (GlassBallInfinityCombo.cpp) ------------------
    /// The combo step after a scoring landing (withText) or a ride trigger.
    void ComboStep(bool withText);
    void GetCombo(bool ifAni);
    void GetLife();
    void checkLife();
    void ComboAni();

    // ---- Losing a try (GlassBallInfinityLoss.cpp) ---------------------------------
    /// The floor contact: a revive with a life, else the game over.
    void FloorTouch(Floor* slab);
    eng::Routine revive();
    eng::Routine fallRevive();
    eng::Routine GameOverAni2();
    /// A death in a boss area: counted for the pattern of the ball's cup, or
    /// of the cup above when only that one lies in an area; none without a cup.
    void CountBossDeath();
    /// The next run's gift factor after a game over: 0.7 - 0.02 per record
    /// (the new one included) after a new best, 0.3 from 20 records on;
    /// otherwise 0.05 more while below 0.7.
    static float NextGiftRate(float rate, bool newBest, int records);

    // ---- Rides (GlassBallInfinityRides.cpp) ---------------------------------------
    /// A "Spring" or "Rocket" trigger: the ride's entry with the gift's object.
    void RideTrigger(eng::GameObject* gift, bool rocket);
    eng::Routine SpringAni(eng::Handle<eng::GameObject> TargetSpring);
    eng::Routine RocketAni(eng::Handle<eng::GameObject> TargetRocket);
    /// A ride runs (from its gift's trigger until it lets the ball go).
    bool Riding() const;

    /// Launch velocity for a shot from a cup of these kinds (the level ball's rule).
    struct Launch {
        float vx = 0, vy = 0, gravityScale = 12;
    };
    static Launch LaunchFor(bool ifHigh, bool ifNarrow, bool ifTilt, bool ifTiltLeft);
    /// Rest height of the ball above its cup's origin: 1.7 narrow, 1.3 high, 0.7 otherwise.
    static float RestHeight(bool ifHigh, bool ifNarrow);

    PlayerCup* Cup() const;

private:
    eng::Routine ShootAni(int kind);
    eng::Routine stuckBallExit();
    void LandFirstCup(eng::GameObject* cup);
    void LandCup(eng::GameObject* cup);
    void Settle(PlayerCup* pc);
    /// The cup the ball now rests in sweeps, first towards its next cup; nextCupType follows.
    void StartSweep(eng::GameObject* cup, PlayerCup* pc);
    void ShowLucky();
    void StarBurst();
    void MaybeRebase();

    eng::Handle<eng::GameObject> m_launchSlab;

    // The rides' shared steps (GlassBallInfinityRides.cpp).
    void RideBonus(bool rocket);
    void LeaveCupForRide();
    eng::Routine LandingFloorBuilt(int floors);
    void ReleaseFromRide(eng::GameObject* world);
};
