#pragma once
// The audio pool: one music source and fifteen effect sources made once by
// Init, on a child object "Audio Sources". An effect takes the first idle
// effect source, or source 1 when all fifteen are busy. Volumes and switches
// live in memory only and start at their defaults at each launch.
//
// Clips are names in the clip library; the defaults are the synthesised
// clips of the same names, and scene data may name others.
#include "platform/anim/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace eng {
class AudioSource;
}

class Audios final : public eng::Behaviour {
public:
    /// One value of PlaySfx's options: names are texts, values floats or bools.
    using Option = std::variant<std::string, float, bool>;
    using Options = std::vector<Option>;

    std::string MapBGM = "MapBGM", BossBGM = "BossBGM", LevelBGM = "LevelBGM";
    std::string Pass = "Pass", Punch = "Punch", Score = "Score", Shoot = "Shoot", Fail = "Fail",
                TouchFloor = "TouchFloor", Liqueur = "Liqueur", Ding = "Ding", BubbleBreak = "BubbleBreak",
                Rocket = "Rocket", RocketReady = "RocketReady", Balloon = "Balloon", Revive = "Revive", Tick = "Tick",
                Snap = "Snap", ButtonClick = "ButtonClick";
    /// The ice-cube knocks; the game draws from the first seven.
    std::vector<std::string> Ice{"Ice0", "Ice1", "Ice2", "Ice3", "Ice4", "Ice5", "Ice6"};

    /// The pool: [0] music, [1..15] effects; empty until Init.
    std::vector<eng::Handle<eng::AudioSource>> AudioSources;
    int m_maxAudioCount = 16;
    bool m_sfxEnabled = true;
    bool m_bgmEnabled = true;
    float m_sfxVolume = 1;
    float m_bgmVolume = 0.4f;

    /// Makes the pool once; a second call keeps the same sources.
    void Init();
    /// Starts making the music loops and the effects of the pool away from
    /// the frame, so that neither start-up nor a level intro waits for them.
    void PrepareMusic();

    void PlayBgm(const std::string& clip, bool isLooping);
    void StopBgm();
    /// Options are name/value pairs: "pitch" (float), "volume" (float), "loop" (bool), "pan" (float).
    void PlaySfx(const std::string& clip, const Options& options = {});
    void SetBGMVolume(float volume);
    void SetSFXVolume(float volume);
    void PauseBgm();
    void ResumeBgm();
    void PauseSfx(const std::string& clip);
    void ResumeSfx(const std::string& clip);
    void StopSFX(const std::string& clip);
    void StopAllSfx();
    void PauseAll();
    void ResumeAll(const std::string& clip);
    void StopAll();
    /// Fades the first source holding clip from volume 1 to 0 over 1 s, then stops it.
    void SoftStopBGM(const std::string& clip);
    void EnabledBgm(bool isEnabled);
    void EnabledSfx(bool isEnabled);
    void EnabledAll(bool isEnabled);
    bool isBgmEnabled() const { return m_bgmEnabled; }
    bool isSfxEnabled() const { return m_sfxEnabled; }

    /// Pitch and stereo pan last given to each source.
    std::array<float, 16> sourcePitch{};
    std::array<float, 16> sourcePan{};

    /// The source at index i, null when the pool has none or it is gone.
    eng::AudioSource* Source(size_t i) const;

private:
    eng::AudioSource* FirstHolding(const std::string& clip) const;
};
