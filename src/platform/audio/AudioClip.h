#pragma once
// A clip is immutable PCM: interleaved signed 16-bit samples at 44100 Hz,
// one or two channels. Clips are shared (std::shared_ptr<const AudioClip>) so a
// voice may keep playing one that its library has dropped.
//
// A clip may be made before its samples: its samples then come from a worker
// (Ready() tells when they are there), or never, on a silent device that
// plays by the clock alone and needs only the length.
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    using Pcm = std::vector<int16_t>;

    AudioClip() = default;
    /// `samples` are interleaved frames of `channels` (1 or 2; anything else
    /// is logged and taken as mono) in -1..1, kept as 16 bits; a ragged tail is dropped.
    AudioClip(std::string name, int channels, const std::vector<float>& samples);
    /// Samples already in 16 bits.
    static AudioClip FromPcm(std::string name, int channels, Pcm samples);
    /// Samples still being made: they arrive through `samples`. `frames`, when
    /// known beforehand, answers Frames() without waiting for them.
    AudioClip(std::string name, int channels, std::shared_future<Pcm> samples, std::optional<size_t> frames);
    /// Only a length: no samples are ever made (a silent device's clip).
    static AudioClip LengthOnly(std::string name, int channels, size_t frames);

    const std::string& Name() const { return m_name; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return kSampleRate; }
    /// Sample frames (one sample per channel each). Waits for pending samples
    /// unless their count was given.
    size_t Frames() const;
    /// Length in seconds.
    double Length() const { return static_cast<double>(Frames()) / kSampleRate; }
    /// True when Samples() answers without waiting.
    bool Ready() const;
    /// The samples, waiting for pending ones; empty for a length-only clip.
    const Pcm& Samples() const;

    /// Largest absolute sample value, 0..1.
    float Peak() const;
    /// Root mean square over all samples, 0..1 (0 for an empty clip).
    float Rms() const;
    /// The samples, a copy.
    Pcm ToInt16() const { return Samples(); }

    /// -1..1 to 16 bits, clamped.
    static int16_t ToSample(float v);

private:
    void SetChannels(int channels);

    std::string m_name;
    int m_channels = 1;
    Pcm m_samples;
    std::shared_future<Pcm> m_pending;
    std::optional<size_t> m_frames;
};

} // namespace eng
