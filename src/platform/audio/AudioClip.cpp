#include "platform/audio/AudioClip.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : m_name(std::move(name)), m_channels(channels), m_samples(std::move(samples)) {
    if (m_channels != 1 && m_channels != 2) {
        Log::Warning("AudioClip " + m_name + ": " + std::to_string(channels) +
                     " channels is not supported, taken as mono");
        m_channels = 1;
    }
    m_samples.resize(m_samples.size() - m_samples.size() % static_cast<size_t>(m_channels));
}

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : m_samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (m_samples.empty()) return 0;
    double sum = 0;
    for (float s : m_samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(m_samples.size())));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        float s = std::clamp(m_samples[i], -1.0f, 1.0f);
        out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return out;
}

} // namespace eng
