/*
 * Keeps the state of each mixing channel and tells the back end about changes through the On...
 * hooks. The public calls check the index, update the stored state and then call the hook, so a
 * hook can read the new values through Channel. The stored playing mark means only that a clip was
 * started; whether it still sounds is asked of the back end, and Update clears the mark once it
 * does not.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/Log.h"
#include "platform/audio/null/NullAudioDevice.h"
#include "platform/audio/sdl/SdlAudioDevice.h"

#include <algorithm>

namespace eng {

std::shared_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceDef& def) {
    if (!def.headless) {
        std::string error;
        if (auto sdl = SdlAudioDevice::TryOpen(def, error)) return sdl;
        Log::Warning("Audio: cannot open the sound device (" + error + "); playing silently");
    }
    return std::make_shared<NullAudioDevice>(def.channels);
}

// m_held takes its size from m_channels, which works because m_channels is declared first.
AudioDevice::AudioDevice(int channels)
    : m_channels(static_cast<size_t>(std::max(0, channels))), m_held(m_channels.size(), false) {}

int AudioDevice::AcquireChannel() {
    for (size_t i = 0; i < m_held.size(); ++i) {
        if (!m_held[i]) {
            m_held[i] = true;
            return static_cast<int>(i);
        }
    }
    // Both lists grow before the hook runs, so the new index is already valid there. Growing may
    // move the states, so no reference to one may be kept across this call.
    m_channels.emplace_back();
    m_held.push_back(true);
    OnChannelCount(ChannelCount());
    return ChannelCount() - 1;
}

void AudioDevice::ReleaseChannel(int channel) {
    if (!Valid(channel)) return;
    // Stop must come before the state is cleared, since it reads the playing mark to decide
    // whether to call OnStop.
    Stop(channel);
    m_channels[static_cast<size_t>(channel)] = {};
    m_held[static_cast<size_t>(channel)] = false;
}

// The old clip is stopped while its state is still in place. Ready is tested before Frames because
// Frames could wait for a worker.
void AudioDevice::Play(int channel, ClipPtr clip, const AudioPlayDef& def) {
    if (!Valid(channel)) return;
    Stop(channel);
    auto& s = m_channels[static_cast<size_t>(channel)];
    s.clip = std::move(clip);
    s.play = def;
    s.play.volume = std::clamp(def.volume, 0.0f, 1.0f);
    s.play.pan = std::clamp(def.pan, -1.0f, 1.0f);
    // A pitch of zero or less means normal speed and is not raised to the lower limit.
    s.play.pitch = def.pitch > 0 ? std::clamp(def.pitch, 0.05f, 20.0f) : 1.0f;
    s.paused = false;
    // Samples still on their way count as something to play: the back end starts them when they come.
    if (!s.clip || (s.clip->Ready() && s.clip->Frames() == 0)) return;
    s.playing = true;
    OnPlay(channel);
}

void AudioDevice::Stop(int channel) {
    if (!Valid(channel)) return;
    auto& s = m_channels[static_cast<size_t>(channel)];
    if (s.playing) OnStop(channel);
    s.playing = false;
    s.paused = false;
}

void AudioDevice::Pause(int channel) {
    if (!IsPlaying(channel)) return;
    m_channels[static_cast<size_t>(channel)].paused = true;
    OnPause(channel);
}

void AudioDevice::Resume(int channel) {
    if (!IsPaused(channel)) return;
    m_channels[static_cast<size_t>(channel)].paused = false;
    OnResume(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    m_channels[static_cast<size_t>(channel)].play.volume = std::clamp(volume, 0.0f, 1.0f);
    OnVolume(channel);
}

void AudioDevice::SetPan(int channel, float pan) {
    if (!Valid(channel)) return;
    m_channels[static_cast<size_t>(channel)].play.pan = std::clamp(pan, -1.0f, 1.0f);
    OnPan(channel);
}

bool AudioDevice::Sounding(int channel) const {
    // The order matters: the back end is asked only about a valid channel with a started clip.
    return Valid(channel) && Channel(channel).playing && OnStillSounding(channel);
}

bool AudioDevice::IsPlaying(int channel) const { return Sounding(channel) && !Channel(channel).paused; }

bool AudioDevice::IsPaused(int channel) const { return Sounding(channel) && Channel(channel).paused; }

AudioChannelState AudioDevice::State(int channel) const {
    if (!Valid(channel)) return {};
    AudioChannelState s = Channel(channel);
    // The stored mark stays true during a pause, while the returned copy reports playing as false
    // then.
    s.playing = IsPlaying(channel);
    s.paused = IsPaused(channel);
    return s;
}

void AudioDevice::Update(double seconds) {
    OnUpdate(std::max(0.0, seconds));
    // Finished clips drop their playing mark here, so a later Resume cannot
    // bring back a clip that has ended.
    for (int c = 0; c < ChannelCount(); ++c) {
        auto& s = m_channels[static_cast<size_t>(c)];
        if (s.playing && !OnStillSounding(c)) {
            s.playing = false;
            s.paused = false;
        }
    }
}

} // namespace eng
