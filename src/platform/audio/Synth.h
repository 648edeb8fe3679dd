#pragma once
// A small toolkit for making sounds from code: oscillators, ADSR envelopes,
// pitch sweeps, one-pole filters, mixing and normalisation. Every function is
// deterministic: noise comes from a seeded xorshift generator, never from a
// global source, so a recipe makes the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack-decay-sustain-release envelope; times in seconds, levels 0..1.
struct Adsr {
    float attack = 0.005f;  ///< seconds from 0 to full level
    float decay = 0.1f;     ///< seconds from full level down to `sustain`
    float sustain = 0.7f;   ///< level held while the note is held, 0..1
    float release = 0.1f;   ///< seconds from the held level to 0 after the note ends
    float curve = 1;        ///< shape of decay and release: 1 linear, >1 falls fast then tails off
};

/// One oscillator note with its envelope.
struct ToneDef {
    Wave wave = Wave::Sine;
    float frequency = 440;    ///< start pitch, Hz
    float endFrequency = 0;   ///< pitch reached when the note ends (exponential glide), Hz; 0 = no sweep
    float seconds = 0.2f;     ///< held time, seconds; the envelope's release follows it
    Adsr envelope{};
    float volume = 1;         ///< peak gain
    float duty = 0.5f;        ///< high fraction of a square wave's cycle, 0..1
    float vibratoHz = 0;      ///< vibrato rate, Hz
    float vibratoDepth = 0;   ///< vibrato depth, semitones either side
    uint32_t seed = 1;        ///< noise seed (Wave::Noise)
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;
    using Buffer = std::vector<float>;

    /// One sample of a wave at `phase` (cycles, 0..1); `step` is the phase
    /// advance per sample, used to soften the square and saw edges.
    /// `noise` is the noise generator's state (advanced for Wave::Noise).
    static float Oscillate(Wave wave, double phase, double step, uint32_t& noise, float duty = 0.5f);
    /// sin(2 pi phase), from a table (phase in cycles, any value).
    static float Sine(double phase);
    /// Next value of a xorshift generator in -1..1 (state 0 is taken as 1).
    static float NextNoise(uint32_t& state);

    /// Envelope level `t` seconds after note-on for a note held `held` seconds.
    /// It is 0 before the note and from `held + release` on.
    static float Envelope(const Adsr& env, double t, double held);

    /// A mono note: `seconds + envelope.release` long.
    static Buffer Tone(const ToneDef& def);
    static Buffer Silence(double seconds);
    /// Number of samples in `seconds` (rounded).
    static size_t SamplesFor(double seconds);

    /// One-pole filters, in place; cutoffs in Hz.
    static void LowPass(Buffer& buffer, float cutoffHz);
    static void HighPass(Buffer& buffer, float cutoffHz);
    /// Low pass whose cutoff glides exponentially from `fromHz` to `toHz` across the buffer.
    static void LowPassSweep(Buffer& buffer, float fromHz, float toHz);

    /// Adds `src` times `gain` into `dst` from `atSeconds` on, growing `dst` as needed.
    static void MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain = 1);
    static void Gain(Buffer& buffer, float gain);
    /// Scales so the largest absolute sample is `peak`; a silent buffer stays silent.
    static void Normalize(Buffer& buffer, float peak = 0.89f);
    static float Peak(const Buffer& buffer);

    /// A percussive note: 1 ms attack, then a fall to silence over `decay` seconds
    /// (curve 3: fast at first, long soft tail), pitch gliding to `endHz` (0 = none).
    static Buffer Strike(Wave wave, float hz, float endHz, float decay, float volume = 1, uint32_t seed = 1);
    /// Average of an interleaved stereo buffer's two channels.
    static Buffer MonoMix(const Buffer& stereo);

    /// Equal-temperament pitch of a MIDI note number (69 = A4 = 440 Hz).
    static float MidiToHz(float midi);

    /// Interleaved `samples` of `channels` played `rate` times faster
    /// (linear interpolation); rate > 1 is shorter and higher.
    static Buffer Resample(const Buffer& samples, int channels, double rate);
};

} // namespace eng
