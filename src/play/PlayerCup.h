#pragma once
// The glass on a floor. Enabled when the ball lands in it, it sweeps from
// edge to edge ("CupMove") until the ball leaves; a tilt cup leans the way it
// travels; on an edge floor the sweep knocks the side pieces off and the cup
// falls where a side is gone.
//
// Units: the cup's own x within its floor and its width are given in layout
// units (the level table and tuning speak in them); the scene is built in
// world units (1 world unit = 100 layout units), so the code divides layout
// amounts by 100.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <array>

class PlayerCup final : public eng::Behaviour {
public:
    eng::Handle<eng::GameObject> This;
    eng::Handle<eng::GameObject> Floor;
    eng::Handle<eng::GameObject> LevelText;
    eng::Handle<eng::GameObject> EnableBar;
    eng::Handle<eng::GameObject> BlockItem;
    eng::Handle<eng::GameObject> Conveyor;
    std::array<eng::Handle<eng::GameObject>, 2> Spring;
    eng::Handle<eng::GameObject> TheStarPoint;
    std::array<eng::Handle<eng::GameObject>, 2> ComboObj;
    eng::Handle<eng::GameObject> CupSpring;
    eng::Handle<eng::GameObject> CupRocket;
    /// The cup's width w, layout units (the glass's outer width).
    float cupWidth = 200;
    /// Step time of RainbowAni, seconds.
    float colorFlowTime = 2;
    /// World x of the right sweep edge; the left edge is its negative.
    float cupMoveTargetX = 0;
    bool toRight = false;
    bool Stop = false;
    bool keepCombo = true;
    bool ifFirst = false;
    bool ifFast = false;
    bool ifHigh = false;
    bool ifTilt = false;
    bool ifTiltLeft = false;
    bool ifBlock = false;
    bool ifNarrow = false;
    bool fallable = false;
    bool ifLeftFalled = false;
    bool ifRightFalled = false;
    int LeftRightFallableRate = 0;
    int LeftRightFallable = 0;
    bool ifDark = false;
    bool ifWind = false;
    bool ifEdge = false;
    bool inBoss = false;
    int bossType = 0;
    bool levelDarkStartHere = false;

    /// The cup's local y when it came to rest on its floor, world units; the
    /// punch bounce returns here, so quick shots cannot make the cup drift.
    float restLocalY = 0;
    /// True from the start of a fall.
    bool falling = false;

    void Awake() override;
    void Start() override;

    void stopCup();
    void startCup();
    void GameOverAniLevel();
    void GameOverAniEndless();
    eng::Routine RainbowAni();

    /// Sweep leg time for this cup now: T + E, seconds.
    float LegTime() const;

private:
    eng::Routine CupMove();
    /// At the edge on the right (true) or left side; withSideCheck knocks a standing side off.
    eng::Routine EdgeCheck(bool rightEdge, bool withSideCheck);
    eng::Routine CupFall(bool rightEdge);
    eng::Routine Lean(float degrees, bool tiltLeft);
    float HalfSpan() const;
};
