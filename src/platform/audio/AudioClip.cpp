/*
 * Holds a clip's sound in one of three forms: samples of its own, a future that will deliver them,
 * or a bare frame count. Samples picks the future when there is one, and Peak and Rms read through
 * it, so both may wait for a worker.
 */
#include "platform/audio/AudioClip.h"

#include "platform/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace eng {

int16_t AudioClip::ToSample(float v) {
    // Scaling by 32767 keeps both ends symmetric: -1 becomes -32767, not -32768.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

void AudioClip::SetChannels(int channels) {
    m_channels = channels;
    if (m_channels != 1 && m_channels != 2) {
        Log::Warning("AudioClip " + m_name + ": " + std::to_string(channels) + " channels is not supported, taken as mono");
        m_channels = 1;
    }
}

AudioClip::AudioClip(std::string name, int channels, const std::vector<float>& samples) : m_name(std::move(name)) {
    // Comes before the trim, which divides by the channel count and needs it to be 1 or 2. Five
    // stereo samples are then cut to four.
    SetChannels(channels);
    m_samples.resize(samples.size() - samples.size() % static_cast<size_t>(m_channels));
    for (size_t i = 0; i < m_samples.size(); ++i) m_samples[i] = ToSample(samples[i]);
}

AudioClip AudioClip::FromPcm(std::string name, int channels, Pcm samples) {
    AudioClip c;
    c.m_name = std::move(name);
    c.SetChannels(channels);
    c.m_samples = std::move(samples);
    c.m_samples.resize(c.m_samples.size() - c.m_samples.size() % static_cast<size_t>(c.m_channels));
    return c;
}

AudioClip::AudioClip(std::string name, int channels, std::shared_future<Pcm> samples, std::optional<size_t> frames)
    : m_name(std::move(name)), m_pending(std::move(samples)), m_frames(frames) {
    SetChannels(channels);
}

AudioClip AudioClip::LengthOnly(std::string name, int channels, size_t frames) {
    AudioClip c = FromPcm(std::move(name), channels, {});
    c.m_frames = frames;
    return c;
}

bool AudioClip::Ready() const {
    return !m_pending.valid() || m_pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// get on a shared_future can be called again and again and returns a reference to the one stored
// result; an exception from the worker is thrown here.
const AudioClip::Pcm& AudioClip::Samples() const { return m_pending.valid() ? m_pending.get() : m_samples; }

size_t AudioClip::Frames() const {
    if (m_frames) return *m_frames;
    return Samples().size() / static_cast<size_t>(m_channels);
}

float AudioClip::Peak() const {
    int peak = 0;
    for (int16_t s : Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

float AudioClip::Rms() const {
    const Pcm& pcm = Samples();
    if (pcm.empty()) return 0;
    // Summed in double, as three full-scale squares would already overflow an int.
    double sum = 0;
    for (int16_t s : pcm) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.size())) / 32767.0);
}

} // namespace eng
