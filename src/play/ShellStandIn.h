#pragma once
// The hub view's statics and the calls level play makes into the game shell,
// kept to what play needs until the shell's own GameScene and audio pool are
// in; the names are the shell's, so play code does not change when they land.
#include "platform/scene/GameObject.h"

#include <string_view>

class GameScene {
public:
    static inline GameScene* instance = nullptr;
    /// Input lock: set while a transition or a shot runs.
    static inline bool changing = false;
    /// End of the try (win, floor touch, cup fall).
    static inline bool GameOver = false;
    static inline bool isInLevelMode = false;
    /// Seconds added to every sweep leg; always 0 in level mode.
    static inline float rubberBandingExtraTime = 0;
    static inline float rubberBandingExtraSize = 0;
    static inline int oneStageAttempNumber = 0;
    static inline int oneStageAnyliticsAttempNumber = 0;

    eng::Handle<eng::GameObject> ShootButton, BGPanel, FadeImage, TopTryText, NewHighText, HeartGroup;

    static void saveWinData() {}
    static void saveLoseData() {}
    static void saveRetryData(bool) {}
};

/// Effects of the audio pool by clip name ("Punch", "Ice", "TouchFloor", "Fail").
namespace PlayAudio {
inline void Sfx(std::string_view) {}
} // namespace PlayAudio
