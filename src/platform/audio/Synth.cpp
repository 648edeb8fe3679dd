/*
 * Builds sounds as vectors of float samples, keeping no state between calls except the sine table
 * made on first use. Tone runs an oscillator over a phase counted in cycles, then multiplies the
 * result by the envelope in a second pass; Strike is Tone with a fixed envelope shape. The
 * filters, Gain and Normalize rework a buffer in place, while MonoMix and Resample return a new
 * one. Times in seconds become sample counts through SamplesFor, so note lengths and mix offsets
 * round alike.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Polynomial band-limited step: rounds the jump of a square or saw edge over
// one sample each side, which takes the worst aliasing off high notes.
double PolyBlep(double t, double dt) {
    // Without a phase step there is no edge width to divide by, so the wave keeps its hard edge.
    if (dt <= 0) return 0;
    // Just after the edge the correction climbs from -1 at t = 0 to 0 at t = dt; the branch below
    // climbs from 0 to 1 just before it. Added to a rising square edge, both sides meet at 0,
    // midway through the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// Floor rather than truncation, so negative phases wrap as well: -0.25 becomes 0.75.
double Wrap(double phase) { return phase - std::floor(phase); }

// Sine by table with linear interpolation: error below 1e-6, several times
// faster than std::sin, and the music loops call it tens of millions of times.
constexpr int kSineSize = 4096;

const float* SineTable() {
    static const auto* s_table = [] {
        // The one extra entry closes the cycle, giving the interpolation in Sine a right-hand
        // neighbour at index 4095.
        auto* t = new float[kSineSize + 1];
        for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
        return t;
    }();
    return s_table;
}

} // namespace

float Synth::NextNoise(uint32_t& state) {
    // Xorshift maps 0 to 0 forever, so a zero state has to be replaced; a nonzero state never
    // becomes 0.
    if (state == 0) state = 1;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 maps the state to 0..2 before the shift down. State 1 becomes 270369, which
    // gives about -0.99987.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

float Synth::Sine(double phase) {
    // Phases already in range skip the floor call. Phase 0.25 lands on entry 1024, the crest of
    // the sine.
    double x = (phase >= 0 && phase < 1 ? phase : Wrap(phase)) * kSineSize;
    int i = static_cast<int>(x);
    float w = static_cast<float>(x - i);
    const float* t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * w;
}

float Synth::Oscillate(Wave wave, double phase, double step, uint32_t& noise, float duty) {
    phase = Wrap(phase);
    switch (wave) {
    case Wave::Sine:
        return Sine(phase);
    case Wave::Square: {
        // The clamp keeps both edges in the cycle, so the wave never degenerates into a constant.
        double d = std::clamp(static_cast<double>(duty), 0.01, 0.99);
        double v = phase < d ? 1.0 : -1.0;
        v += PolyBlep(phase, step);
        // The falling edge sits at phase d, so the phase is shifted to put that edge at 0, and the
        // correction is subtracted because the jump goes down.
        v -= PolyBlep(Wrap(phase + 1.0 - d), step);
        // An uneven duty cycle carries a DC offset; take it off so mixes stay centred.
        return static_cast<float>(v - (2.0 * d - 1.0));
    }
    case Wave::Triangle:
        // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it needs no edge
        // correction.
        return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
    case Wave::Saw:
        return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, step));
    case Wave::Noise:
        return NextNoise(noise);
    }
    return 0;
}

namespace {

inline double Shape(double x, double curve) {
    // The usual curves avoid std::pow, since this runs for every sample of a decay or release.
    if (curve == 1.0) return x;
    if (curve == 2.0) return x * x;
    if (curve == 3.0) return x * x * x;
    return std::pow(x, curve);
}

// Level while the note is held.
inline double Gated(const Adsr& env, double curve, double at) {
    // The strict comparisons here and below also skip a stage of zero length, so neither division
    // sees a zero.
    if (at < env.attack) return at / env.attack;
    at -= env.attack;
    // With attack 0.005, decay 0.1, sustain 0.7 and curve 1, the level at 0.055 s is 0.7 + 0.3 *
    // 0.5 = 0.85.
    if (at < env.decay) return env.sustain + (1.0 - env.sustain) * Shape(1.0 - at / env.decay, curve);
    return env.sustain;
}

// Level at `t` when the level at note-off was `from`.
inline double Level(const Adsr& env, double curve, double t, double held, double from) {
    if (t < 0) return 0;
    if (t < held) return Gated(env, curve, t);
    double r = t - held;
    // Leaving here first also keeps a zero release out of the division below.
    if (r >= env.release) return 0;
    // Scaling from the level at note-off avoids a jump when a note ends during its attack or
    // decay.
    return from * Shape(1.0 - r / env.release, curve);
}

// The lower bound keeps the exponent positive; at 0 the shape would stay at 1 and then drop at
// once.
double CurveOf(const Adsr& env) { return std::max(0.1f, env.curve); }

} // namespace

float Synth::Envelope(const Adsr& env, double t, double held) {
    double curve = CurveOf(env);
    held = std::max(0.0, held);
    return static_cast<float>(Level(env, curve, t, held, Gated(env, curve, held)));
}

size_t Synth::SamplesFor(double seconds) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(seconds > 0)) return 0;
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

Synth::Buffer Synth::Silence(double seconds) { return Buffer(SamplesFor(seconds), 0.0f); }

Synth::Buffer Synth::Tone(const ToneDef& def) {
    const double held = std::max(0.0f, def.seconds);
    const double total = held + std::max(0.0f, def.envelope.release);
    Buffer out(SamplesFor(total));
    const double f0 = std::max(1.0f, def.frequency);
    const double f1 = def.endFrequency > 0 ? def.endFrequency : f0;
    // f0 is at least 1 Hz, so the division is defined; a missing end pitch makes the ratio exactly
    // 1.
    const double ratio = f1 / f0;
    // A steady note keeps the step computed once below and spares the power calls per sample.
    const bool steady = ratio == 1.0 && !(def.vibratoDepth != 0 && def.vibratoHz > 0);
    uint32_t noise = def.seed;
    double phase = 0;
    double step = f0 / kSampleRate;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!steady) {
            double t = static_cast<double>(i) / kSampleRate;
            double f = f0;
            // Glides by equal ratios: from 440 to 880 Hz the pitch halfway is about 622 Hz. The
            // cap holds the end pitch through the release.
            if (ratio != 1.0) f *= std::pow(ratio, held > 0 ? std::min(1.0, t / held) : 1.0);
            if (def.vibratoDepth != 0 && def.vibratoHz > 0) {
                f *= std::pow(2.0, def.vibratoDepth * Sine(def.vibratoHz * t) / 12.0);
            }
            step = f / kSampleRate;
        }
        out[i] = def.wave == Wave::Sine ? Sine(phase) : Oscillate(def.wave, phase, step, noise, def.duty);
        // Summing steps keeps the phase continuous while the pitch moves; computing it as
        // frequency times time would make it jump.
        phase += step;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
    const double curve = CurveOf(def.envelope);
    // The note-off level is the same for the whole buffer, so it is found once, where Envelope
    // finds it on each call.
    const double from = Gated(def.envelope, curve, held);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] *= def.volume * static_cast<float>(Level(def.envelope, curve, t, held, from));
    }
    return out;
}

void Synth::LowPass(Buffer& buffer, float cutoffHz) { LowPassSweep(buffer, cutoffHz, cutoffHz); }

void Synth::LowPassSweep(Buffer& buffer, float fromHz, float toHz) {
    if (buffer.empty()) return;
    const double nyquist = kSampleRate * 0.5;
    // The 1 Hz floor keeps the ratio in the sweep finite and above zero.
    const double f0 = std::clamp(static_cast<double>(fromHz), 1.0, nyquist);
    const double f1 = std::clamp(static_cast<double>(toHz), 1.0, nyquist);
    const double n = static_cast<double>(buffer.size());
    double y = 0;
    // Share of the gap to the input closed per sample: at 1000 Hz about 0.133.
    double a = 1.0 - std::exp(-kTwoPi * f0 / kSampleRate);
    for (size_t i = 0; i < buffer.size(); ++i) {
        // A moving cutoff is recomputed every 32 samples: smooth to the ear, cheap.
        if (f0 != f1 && i % 32 == 0) {
            double fc = f0 * std::pow(f1 / f0, static_cast<double>(i) / n);
            a = 1.0 - std::exp(-kTwoPi * fc / kSampleRate);
        }
        y += a * (buffer[i] - y);
        buffer[i] = static_cast<float>(y);
    }
}

void Synth::HighPass(Buffer& buffer, float cutoffHz) {
    // LowPass overwrites its argument, so it works on a copy; what it removes from the signal is
    // what remains here.
    Buffer low = buffer;
    LowPass(low, cutoffHz);
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] -= low[i];
}

void Synth::MixInto(Buffer& dst, const Buffer& src, double atSeconds, float gain) {
    size_t start = SamplesFor(std::max(0.0, atSeconds));
    // Only ever grows, filling any gap before the new sound with silence.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

void Synth::Gain(Buffer& buffer, float gain) {
    for (float& s : buffer) s *= gain;
}

float Synth::Peak(const Buffer& buffer) {
    float peak = 0;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Synth::Normalize(Buffer& buffer, float peak) {
    float now = Peak(buffer);
    // A silent or empty buffer has peak 0, which must not reach the division.
    if (now <= 0) return;
    Gain(buffer, peak / now);
}

Synth::Buffer Synth::Strike(Wave wave, float hz, float endHz, float decay, float volume, uint32_t seed) {
    // The floor keeps the decay stage below positive once the 1 ms attack is taken off. Attack and
    // decay together fill the held time, so the level is down to about 0 when the release begins.
    decay = std::max(0.002f, decay);
    return Tone({.wave = wave, .frequency = hz, .endFrequency = endHz, .seconds = decay,
                 .envelope = {.attack = 0.001f, .decay = decay - 0.001f, .sustain = 0, .release = 0.005f, .curve = 3},
                 .volume = volume, .seed = seed});
}

Synth::Buffer Synth::MonoMix(const Buffer& stereo) {
    // Halving drops an unpaired last sample.
    Buffer out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
    return out;
}

float Synth::MidiToHz(float midi) {
    return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
}

Synth::Buffer Synth::Resample(const Buffer& samples, int channels, double rate) {
    if (channels < 1 || !(rate > 0)) return {};
    const size_t ch = static_cast<size_t>(channels);
    const size_t frames = samples.size() / ch;
    if (frames == 0) return {};
    // 100 frames give 50 at rate 2 and 200 at rate 0.5.
    const size_t outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames) / rate));
    Buffer out(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * rate;
        size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        // At the last frame both neighbours are that frame, so the end is held instead of read
        // past.
        size_t b = std::min(a + 1, frames - 1);
        float w = static_cast<float>(pos - static_cast<double>(a));
        for (size_t c = 0; c < ch; ++c) {
            out[i * ch + c] = samples[a * ch + c] * (1 - w) + samples[b * ch + c] * w;
        }
    }
    return out;
}

} // namespace eng
