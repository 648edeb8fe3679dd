#pragma once
// One playable source as the game sees it: a clip, volume, mute, loop, pitch
// and pan on a channel of its own. Volume and mute apply at once, to a
// playing clip too; loop and pitch are read when Play starts the clip.
#include "platform/audio/AudioDevice.h"

#include <memory>

namespace eng {

struct AudioVoiceDef {
    std::shared_ptr<const AudioClip> clip;  ///< what Play starts; null plays nothing
    float volume = 1;                       ///< gain 0..1
    bool loop = false;                      ///< play again from the start at the end
    bool mute = false;                      ///< keeps playing, silently
    float pitch = 1;                        ///< speed and pitch factor (read by Play)
    float pan = 0;                          ///< -1 left .. 1 right
};

class AudioVoice {
public:
    /// Holds a channel of `device` until destroyed; keeps the device alive.
    explicit AudioVoice(std::shared_ptr<AudioDevice> device, AudioVoiceDef def = {});
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Takes effect at the next Play; a playing clip goes on.
    void SetClip(std::shared_ptr<const AudioClip> clip) { m_def.clip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return m_def.clip; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return m_def.volume; }
    void SetMute(bool mute);
    bool Mute() const { return m_def.mute; }
    void SetLoop(bool loop) { m_def.loop = loop; }
    bool Loop() const { return m_def.loop; }
    void SetPitch(float pitch) { m_def.pitch = pitch; }
    float Pitch() const { return m_def.pitch; }
    void SetPan(float pan);
    float Pan() const { return m_def.pan; }

    /// Starts the clip from its beginning (also when paused or playing).
    void Play();
    void Stop();
    void Pause();
    /// Goes on from where Pause held the clip; nothing when not paused.
    void UnPause();
    /// Sounding now: false when paused, stopped or run out.
    bool IsPlaying() const;
    bool IsPaused() const;

    int Channel() const { return m_channel; }
    const AudioDevice& Device() const { return *m_device; }

private:
    float Heard() const { return m_def.mute ? 0.0f : m_def.volume; }

    std::shared_ptr<AudioDevice> m_device;
    AudioVoiceDef m_def;
    int m_channel = -1;
};

} // namespace eng
