/*
 * Keeps the wanted settings in m_def and passes them on to one device channel, taken in the
 * constructor and given back in the destructor. Volume and mute both reach the device as a single
 * number, Heard().
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>

namespace eng {

AudioVoice::AudioVoice(std::shared_ptr<AudioDevice> device, AudioVoiceDef def)
    : m_device(std::move(device)), m_def(std::move(def)) {
    m_def.volume = std::clamp(m_def.volume, 0.0f, 1.0f);
    m_def.pan = std::clamp(m_def.pan, -1.0f, 1.0f);
    m_channel = m_device->AcquireChannel();
}

// m_device is still held while this body runs, so the channel goes back before the voice lets go
// of the device.
AudioVoice::~AudioVoice() { m_device->ReleaseChannel(m_channel); }

void AudioVoice::SetVolume(float volume) {
    m_def.volume = std::clamp(volume, 0.0f, 1.0f);
    m_device->SetVolume(m_channel, Heard());
}

void AudioVoice::SetMute(bool mute) {
    // The set volume is kept while muted: at 0.5 the channel gets 0, and 0.5 again on unmuting.
    m_def.mute = mute;
    m_device->SetVolume(m_channel, Heard());
}

void AudioVoice::SetPan(float pan) {
    m_def.pan = std::clamp(pan, -1.0f, 1.0f);
    m_device->SetPan(m_channel, m_def.pan);
}

void AudioVoice::Play() {
    m_device->Play(m_channel, m_def.clip,
                   {.volume = Heard(), .pan = m_def.pan, .pitch = m_def.pitch, .loop = m_def.loop});
}

void AudioVoice::Stop() { m_device->Stop(m_channel); }

void AudioVoice::Pause() { m_device->Pause(m_channel); }

void AudioVoice::UnPause() { m_device->Resume(m_channel); }

bool AudioVoice::IsPlaying() const { return m_device->IsPlaying(m_channel); }

bool AudioVoice::IsPaused() const { return m_device->IsPaused(m_channel); }

} // namespace eng
