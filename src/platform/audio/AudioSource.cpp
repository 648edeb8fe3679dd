/*
 * Plays named clips for scene objects through one device and one clip library shared by the whole
 * process. A source keeps its settings in public fields and makes its voice on the first Play,
 * which looks the clip up by name and copies the settings across. The volume, pan, mute and loop
 * setters store the value and, once a voice exists, pass it on too.
 */
#include "platform/audio/AudioSource.h"

#include "platform/scene/ComponentRegistry.h"

namespace eng {
namespace {
struct AudioState {
    std::shared_ptr<AudioDevice> device;
    ClipLibrary clips;
};
AudioState& S() {
    static AudioState s;
    return s;
}
} // namespace

// Samples are made on a worker so that no frame waits for synthesis; a
// silent device plays by lengths alone and gets no music samples at all.
void AudioSystem::Open(bool headless) {
    S().device = AudioDevice::Open(AudioDeviceDef{.headless = headless});
    // Asks the device what it became rather than testing `headless`: a device that could not open
    // is "null" as well, and then music needs no samples.
    S().clips.Use({.worker = true, .samples = S().device->BackendName() != "null"});
}
void AudioSystem::Close() { S().device.reset(); }
std::shared_ptr<AudioDevice> AudioSystem::Device() {
    if (!S().device) S().device = AudioDevice::Open(AudioDeviceDef{.headless = true});
    return S().device;
}
ClipLibrary& AudioSystem::Clips() { return S().clips; }
void AudioSystem::Update(double seconds) {
    if (S().device) S().device->Update(seconds);
}

AudioSource::AudioSource() = default;

AudioVoice& AudioSource::Voice() {
    // The voice shares ownership of the device it was made on, so after Close it stays on that one
    // while new voices get another.
    if (!m_voice) m_voice = std::make_unique<AudioVoice>(AudioSystem::Device());
    return *m_voice;
}

void AudioSource::Awake() {
    if (playOnAwake && !clip.empty()) Play();
}

// A disabled source stops, as a switched-off speaker would.
void AudioSource::OnDisable() {
    if (m_voice) m_voice->Stop();
}

void AudioSource::SetClip(const std::string& name) { clip = name; }

void AudioSource::Play() {
    AudioVoice& v = Voice();
    // An empty name gives a null clip, which plays nothing. Loop and pitch must be set before
    // v.Play(), which reads them.
    v.SetClip(clip.empty() ? nullptr : AudioSystem::Clips().Get(clip));
    v.SetVolume(volume);
    v.SetLoop(loop);
    v.SetMute(mute);
    v.SetPitch(pitch);
    v.SetPan(pan);
    v.Play();
}

void AudioSource::Stop() {
    if (m_voice) m_voice->Stop();
}
void AudioSource::Pause() {
    if (m_voice) m_voice->Pause();
}
void AudioSource::UnPause() {
    if (m_voice) m_voice->UnPause();
}
bool AudioSource::isPlaying() const { return m_voice && m_voice->IsPlaying(); }

void AudioSource::SetVolume(float v) {
    volume = v;
    if (m_voice) m_voice->SetVolume(v);
}
void AudioSource::SetPan(float p) {
    pan = p;
    if (m_voice) m_voice->SetPan(p);
}
void AudioSource::SetMute(bool m) {
    mute = m;
    if (m_voice) m_voice->SetMute(m);
}
void AudioSource::SetLoop(bool l) {
    loop = l;
    if (m_voice) m_voice->SetLoop(l);
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", [](AudioSource& a, FieldReader& f) {
        f.Read("clip", a.clip);
        f.Read("volume", a.volume);
        f.Read("loop", a.loop);
        f.Read("mute", a.mute);
        f.Read("playOnAwake", a.playOnAwake);
    });
}

} // namespace eng
