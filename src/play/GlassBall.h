#pragma once
// The level-mode ball, kept to what results recording reads until level play
// is built: the cup it rests in, the floors left and the try's start time.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class GlassBall final : public eng::Behaviour {
public:
    static inline GlassBall* instance = nullptr;
    /// Floors left to climb: the level's floor count minus one at the start, 1 at the top cup.
    static inline int nowCupNumber = 0;
    /// Game time at the start of the try, seconds.
    static inline float startTime = 0;
    /// The cup it rests in (carries a PlayerCup).
    eng::Handle<eng::GameObject> TheCup;

    void Awake() override;
    void OnDestroy() override;
};
