#pragma once
// A scene component that plays one clip through the shared audio device.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace eng {

class ComponentRegistry;

/// The process's audio device and clip library (null device until opened).
class AudioSystem {
public:
    static void Open(bool headless);
    static void Close();
    static std::shared_ptr<AudioDevice> Device();
    static ClipLibrary& Clips();
    /// Advances the device's bookkeeping (the null device counts playing time).
    static void Update(double seconds);
};

class AudioSource final : public Behaviour {
public:
    AudioSource();

    std::string clip;      ///< clip name in the clip library
    float volume = 1;      ///< 0..1
    float pitch = 1;       ///< speed and pitch factor, read when Play starts the clip
    float pan = 0;         ///< -1 left .. 1 right
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Awake() override;
    void OnDisable() override;

    void SetClip(const std::string& name);
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    void SetVolume(float v);
    void SetMute(bool m);
    void SetLoop(bool l);
    /// Takes effect at the next Play.
    void SetPitch(float p) { pitch = p; }
    /// At once, on a playing clip too.
    void SetPan(float p);

private:
    AudioVoice& Voice();
    std::unique_ptr<AudioVoice> m_voice;
};

void RegisterAudioComponents(ComponentRegistry& registry);

} // namespace eng
