#pragma once
// The level-mode ball, the ice cube. It drops into the start cup, is shot
// upward by a tap, and its contacts decide the try: a landing in the next cup
// scrolls the tower one floor and builds the next floor, a landing in the top
// cup wins, a touch of a floor loses the try (or opens the revive offer).
#include "platform/anim/Routine.h"
#include "platform/physics/PhysicsListener.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <vector>

class PlayerCup;
class Floor;

class GlassBall final : public eng::Behaviour, public eng::PhysicsListener {
public:
    using Objects = std::vector<eng::Handle<eng::GameObject>>;

    static inline GlassBall* instance = nullptr;
    Objects EffectBar;
    eng::Handle<eng::GameObject> TheCup;
    eng::Handle<eng::GameObject> World;
    eng::Handle<eng::GameObject> Hand;
    eng::Handle<eng::GameObject> GJText;
    eng::TemplateRef StarPartical;
    eng::TemplateRef LuckyText;
    eng::Handle<eng::GameObject> GlassBallImage;
    Objects LightImage;
    eng::Handle<eng::GameObject> innerCube;
    /// Floors left to climb.
    static inline int nowCupNumber = 0;
    /// Game time at the start of the try, seconds.
    static inline float startTime = 0;
    /// The cup's keepCombo at the last shot (the endless combo reads it).
    static inline bool keepCombo = true;
    /// The input lock GameScene::changing was taken by a shot and not yet
    /// released: a landing releases only this lock, never one that another
    /// screen (the options board, an intro) holds. A lost try keeps it until
    /// the next ball rests; the intro takes it over.
    static inline bool shotHoldsLock = false;
    bool inCup = false;
    bool canPunch = true;
    bool canRevive = true;

    /// Seconds between rescue kicks of a ball that stays in the air.
    static constexpr float kRescueInterval = 3;
    /// How far below its launch floor a flying ball counts as a floor touch, world units.
    static constexpr float kBelowLaunchFloor = 1.5f;

    /// The top cup's win animation; unset, the level flow goes on after 1 s.
    static inline std::function<void(eng::GameObject* topCup)> StartTopAni;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The shot entry (pointer-down on the shoot button).
    void ShootBallBasic();
    void intoCup();
    void intoTopCup();
    eng::Routine GameOverAni();

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnTriggerEnter2D(const eng::Collider2DRef& other) override;

    /// Launch velocity and gravity scale for a shot from this cup.
    struct Launch {
        float vx = 0, vy = 0, gravityScale = 12;
    };
    static Launch LaunchFor(const PlayerCup& cup);
    static Launch LaunchFor(bool ifHigh, bool ifNarrow, bool ifTilt, bool ifTiltLeft);
    /// Rest height of the ball above its cup's origin, world units.
    static float RestHeight(const PlayerCup& cup);

private:
    eng::Routine BallBegin();
    eng::Routine ShootAni();
    eng::Routine stuckBallExit();
    void LandFirstCup(eng::GameObject* cup);
    void LandCup(eng::GameObject* cup);
    void LandTopCup(eng::GameObject* cup);
    void FloorTouch(Floor* slab);
    void ShowLucky();
    void StarBurst();
    void DisableCupColliders(eng::GameObject* cup);
    PlayerCup* Cup() const;

    /// The floor slab the last shot left from; a ball that falls below it lost.
    eng::Handle<eng::GameObject> m_launchSlab;
};
