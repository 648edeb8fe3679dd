#pragma once
// The dark area's marker: the overlay over the dark floors of a level or a
// dark boss area of the endless tower. When the ball lands in the first dark
// cup the overlay fades away and the ball's light fades in. The builders
// place the area and arm it (darkAreaExist, not fading); the balls ask
// darkDetect after every landing in a new cup.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <vector>

class DarkAreaBar final : public eng::Behaviour {
public:
    static inline DarkAreaBar* instance = nullptr;
    /// A dark area is placed and its overlay has not yet faded.
    static inline bool darkAreaExist = false;
    /// The fade into the dark has begun for the dark area now placed.
    static inline bool fading = false;
    /// Fade time of the overlay and of the light, seconds.
    static constexpr float kFadeTime = 0.3f;
    /// Lead of the light before the overlay fades, seconds.
    static constexpr float kLightLead = 0.2f;

    /// The dark area's root (no step reads it).
    eng::Handle<eng::GameObject> DarkArea;
    /// The three overlay images that fade out.
    std::vector<eng::Handle<eng::GameObject>> DarkAreaImage;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// After each landing in a new cup, once the ball's TheCup is the new cup.
    void darkDetect();

    /// An endless ride that will set the ball down at world height `landingY`,
    /// called as it starts to fly: a landing up inside the placed overlay
    /// hands over to the ball's light now, so the ride is not flown in the dark.
    void rideDetect(float landingY);

    eng::Routine intoTheDarkLevel(eng::GameObject* ball);
    eng::Routine intoTheDarkEndless(eng::GameObject* ball);
    eng::Routine overTheDark();

private:
    /// World height of the dark area: its root when set, else this object.
    float MarkerY();
    /// Fades the three overlay images to 0; `hideAfter` deactivates them when [0] is done.
    void FadeOverlay(bool hideAfter);
};
