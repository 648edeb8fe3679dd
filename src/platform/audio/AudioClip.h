#pragma once
// A clip is immutable PCM: interleaved float samples in -1..1 at 44100 Hz,
// one or two channels. Clips are shared (std::shared_ptr<const AudioClip>) so a
// voice may keep playing one that its library has dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    /// `samples` are interleaved frames of `channels` (1 or 2; anything else
    /// is logged and taken as mono); a ragged tail is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return kSampleRate; }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    /// Length in seconds.
    double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
    const std::vector<float>& Samples() const { return m_samples; }

    /// Largest absolute sample value.
    float Peak() const;
    /// Root mean square over all samples (0 for an empty clip).
    float Rms() const;
    /// Samples clamped to -1..1 and scaled to signed 16 bits, same layout.
    std::vector<int16_t> ToInt16() const;

private:
    std::string m_name;
    int m_channels = 1;
    std::vector<float> m_samples;
};

} // namespace eng
