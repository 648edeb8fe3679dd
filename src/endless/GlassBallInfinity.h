#pragma once
// The endless-mode ball, kept to the fields and the routine that the shell,
// the cups and the floors read until endless mode is built.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class GlassBallInfinity final : public eng::Behaviour {
public:
    static inline GlassBallInfinity* instance = nullptr;
    /// Endless score of the current run.
    static inline int gamePoint = 0;
    /// Extra lives left, 0..3.
    static inline int extraLife = 0;
    /// Endless floor-kind codes of the cup the ball rests in and of the cup above.
    static inline int nowCupType = 0;
    static inline int nextCupType = 0;

    bool inCup = false;
    /// The cup it rests in or last landed in (carries a PlayerCup).
    eng::Handle<eng::GameObject> TheCup;
    bool fly = false;
    int howManyCombo = 0;
    int rocketCount = 0;
    int balloonCount = 0;
    eng::Handle<eng::GameObject> LightImage;

    void Awake() override;
    void OnDestroy() override;

    eng::Routine fallRevive();
};
