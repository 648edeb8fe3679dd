/*
 * Keeps a clock per channel in place of sound: OnPlay and OnStop zero it, OnUpdate advances it,
 * and OnStillSounding compares it with the clip's length.
 */
#include "platform/audio/null/NullAudioDevice.h"

#include <cmath>

namespace eng {

// Sized by the base's own count, which is already set when members are initialised.
NullAudioDevice::NullAudioDevice(int channels) : AudioDevice(channels), m_played(static_cast<size_t>(ChannelCount()), 0.0) {}

double NullAudioDevice::PlayedSeconds(int channel) const {
    if (channel < 0 || channel >= ChannelCount()) return 0;
    return m_played[static_cast<size_t>(channel)];
}

void NullAudioDevice::OnChannelCount(int count) { m_played.resize(static_cast<size_t>(count), 0.0); }

void NullAudioDevice::OnPlay(int channel) { m_played[static_cast<size_t>(channel)] = 0; }

void NullAudioDevice::OnStop(int channel) { m_played[static_cast<size_t>(channel)] = 0; }

double NullAudioDevice::LengthOf(int channel) const {
    const auto& s = Channel(channel);
    // A 3 s clip at pitch 1.5 lasts 2 s.
    return s.clip ? s.clip->Length() / s.play.pitch : 0.0;
}

bool NullAudioDevice::OnStillSounding(int channel) const {
    double length = LengthOf(channel);
    // Even a looped clip needs a length; this also keeps zero out of fmod in OnUpdate.
    if (length <= 0) return false;
    return Channel(channel).play.loop || m_played[static_cast<size_t>(channel)] < length;
}

void NullAudioDevice::OnUpdate(double seconds) {
    for (int c = 0; c < ChannelCount(); ++c) {
        const auto& s = Channel(c);
        if (!s.playing || s.paused || !OnStillSounding(c)) continue;
        double& played = m_played[static_cast<size_t>(c)];
        played += seconds;
        double length = LengthOf(c);
        // Carries the excess into the next pass: 2.2 s of a 2 s loop becomes 0.2.
        if (s.play.loop) played = std::fmod(played, length);
    }
}

} // namespace eng
