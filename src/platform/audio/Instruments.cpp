/*
 * Each factory returns a stateless lambda that builds one note as mono samples: it layers tones
 * and noise from offset 0, then filters or modulates the sum. Pitched voices follow the note's
 * frequency and held time, while the four drum voices use fixed pitches and lengths and take only
 * velocity from the note. The noise seed is fixed too, so equal notes give equal samples, which
 * the sequencer relies on when it reuses a rendered note.
 */
#include "platform/audio/Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// Drum noise is the same every hit, as with a sampled kit; velocity varies it.
constexpr uint32_t kNoiseSeed = 0x5EED;

// Floors the held time at 10 ms, so a note of zero length still gets a short tone.
float Held(const NoteEvent& n) { return static_cast<float>(std::max(0.01, n.seconds)); }

// Adds a sine partial at `ratio` times the note's pitch.
void Partial(Synth::Buffer& out, const NoteEvent& n, float ratio, float gain, Adsr env) {
    float f = n.frequency * ratio;
    // Partials near or above half the sample rate would fold back as false lower pitches, so they
    // are dropped. At 44100 Hz the cut is 19845 Hz, which a partial at ratio 10 reaches from a
    // note of 1984.5 Hz.
    if (f >= Synth::kSampleRate * 0.45f) return;
    Synth::MixInto(out, Synth::Tone({.wave = Wave::Sine, .frequency = f, .seconds = Held(n),
                                     .envelope = env, .volume = gain * n.velocity}), 0);
}

void Tremolo(Synth::Buffer& buffer, float hz, float depth) {
    for (size_t i = 0; i < buffer.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kSampleRate;
        // The quarter-cycle offset starts the sine at its peak, so a note begins at full level.
        // With depth 0.12 the gain then swings between 1 and 0.88.
        buffer[i] *= 1.0f - depth * 0.5f * (1.0f - Synth::Sine(hz * t + 0.25));
    }
}

Synth::Buffer NoiseBurst(uint32_t seed, float seconds, Adsr env, float volume) {
    return Synth::Tone({.wave = Wave::Noise, .seconds = seconds, .envelope = env,
                        .volume = volume, .seed = seed});
}

} // namespace

Instrument Instruments::ElectricPiano() {
    return [](const NoteEvent& n) {
        Synth::Buffer out;
        Partial(out, n, 1, 0.8f, {.attack = 0.003f, .decay = 1.4f, .sustain = 0.15f, .release = 0.3f, .curve = 2});
        Partial(out, n, 2, 0.22f, {.attack = 0.002f, .decay = 0.5f, .sustain = 0, .release = 0.2f, .curve = 2});
        Partial(out, n, 7, 0.06f, {.attack = 0.001f, .decay = 0.08f, .sustain = 0, .release = 0.05f, .curve = 2});
        // Applied after the partials are summed, so they all swell together; the phase restarts
        // with each note.
        Tremolo(out, 4.5f, 0.12f);
        return out;
    };
}

Instrument Instruments::UprightBass() {
    return [](const NoteEvent& n) {
        // Shared by the triangle and the sine at the same pitch, so the two fade as one body. The
        // octave partial decays in 50 ms and only marks the pluck.
        Adsr body{.attack = 0.006f, .decay = 0.35f, .sustain = 0.35f, .release = 0.07f, .curve = 2};
        Synth::Buffer out = Synth::Tone({.wave = Wave::Triangle, .frequency = n.frequency,
                                         .seconds = Held(n), .envelope = body, .volume = 0.7f * n.velocity});
        Partial(out, n, 1, 0.5f, body);
        Partial(out, n, 2, 0.25f, {.attack = 0.002f, .decay = 0.05f, .sustain = 0, .release = 0.03f});
        Synth::LowPass(out, 900);
        return out;
    };
}

Instrument Instruments::Vibraphone() {
    return [](const NoteEvent& n) {
        Synth::Buffer out;
        Adsr ring{.attack = 0.002f, .decay = 1.8f, .sustain = 0, .release = 0.35f, .curve = 3};
        Partial(out, n, 1, 0.8f, ring);
        Partial(out, n, 4, 0.18f, {.attack = 0.001f, .decay = 0.25f, .sustain = 0, .release = 0.1f, .curve = 2});
        Partial(out, n, 10, 0.04f, {.attack = 0.001f, .decay = 0.04f, .sustain = 0, .release = 0.02f});
        Tremolo(out, 5.5f, 0.3f);
        return out;
    };
}

Instrument Instruments::MutedTrumpet() {
    return [](const NoteEvent& n) {
        Adsr env{.attack = 0.03f, .decay = 0.15f, .sustain = 0.7f, .release = 0.08f, .curve = 2};
        // Vibrato is chosen by the held time: a note must last longer than 0.35 s to get it, so a
        // quick 0.225 s note stays steady.
        Synth::Buffer out = Synth::Tone({.wave = Wave::Saw, .frequency = n.frequency, .seconds = Held(n),
                                         .envelope = env, .volume = 0.6f * n.velocity,
                                         .vibratoHz = 5.2f, .vibratoDepth = n.seconds > 0.35 ? 0.12f : 0});
        Synth::Buffer breath = NoiseBurst(kNoiseSeed, 0.035f, {.attack = 0.005f, .decay = 0.03f, .sustain = 0, .release = 0.01f}, 0.12f * n.velocity);
        Synth::MixInto(out, breath, 0);
        // Two low passes in series roll off more steeply than one. The breath is already mixed in,
        // so it is coloured along with the saw.
        Synth::LowPass(out, 2400);
        Synth::LowPass(out, 3200);
        Synth::HighPass(out, 250);
        return out;
    };
}

Instrument Instruments::Ride() {
    return [](const NoteEvent& n) {
        Adsr wash{.attack = 0.001f, .decay = 0.7f, .sustain = 0, .release = 0.05f, .curve = 3};
        Synth::Buffer out = NoiseBurst(kNoiseSeed, 0.7f, wash, 0.5f * n.velocity);
        // These pitches are not whole multiples of one another, so they ring as metal and not as
        // one pitched note.
        for (float f : {3120.0f, 4470.0f, 5390.0f, 6910.0f}) {
            Synth::MixInto(out, Synth::Tone({.wave = Wave::Square, .frequency = f, .seconds = 0.45f,
                                             .envelope = {.attack = 0.001f, .decay = 0.45f, .sustain = 0, .release = 0.05f, .curve = 3},
                                             .volume = 0.1f * n.velocity}), 0);
        }
        // Weakens the 3120 and 4470 Hz fundamentals, leaving mostly overtones and hiss.
        Synth::HighPass(out, 4500);
        return out;
    };
}

Instrument Instruments::Brush() {
    return [](const NoteEvent& n) {
        Synth::Buffer out = NoiseBurst(kNoiseSeed, 0.21f, {.attack = 0.012f, .decay = 0.2f, .sustain = 0, .release = 0.04f, .curve = 2}, n.velocity);
        // Together the filters keep a band of roughly 700 to 4500 Hz.
        Synth::LowPass(out, 4500);
        Synth::HighPass(out, 700);
        return out;
    };
}

Instrument Instruments::HiHat() {
    return [](const NoteEvent& n) {
        Synth::Buffer out = NoiseBurst(kNoiseSeed, 0.05f, {.attack = 0.001f, .decay = 0.05f, .sustain = 0, .release = 0.01f, .curve = 2}, n.velocity);
        Synth::HighPass(out, 7000);
        return out;
    };
}

Instrument Instruments::Kick() {
    return [](const NoteEvent& n) {
        Synth::Buffer out = Synth::Tone({.wave = Wave::Sine, .frequency = 120, .endFrequency = 48, .seconds = 0.22f,
                                         .envelope = {.attack = 0.002f, .decay = 0.22f, .sustain = 0, .release = 0.04f, .curve = 2},
                                         .volume = n.velocity});
        Synth::Buffer click = NoiseBurst(kNoiseSeed, 0.008f, {.attack = 0.0005f, .decay = 0.008f, .sustain = 0, .release = 0.002f}, 0.2f * n.velocity);
        // Filtered before mixing, so the low pass dulls only the click and leaves the falling sine
        // untouched.
        Synth::LowPass(click, 3000);
        Synth::MixInto(out, click, 0);
        return out;
    };
}

Instrument Instruments::ChipLead() {
    return [](const NoteEvent& n) {
        Synth::Buffer out = Synth::Tone({.wave = Wave::Square, .frequency = n.frequency, .seconds = Held(n),
                                         .envelope = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.55f, .release = 0.12f, .curve = 2},
                                         .volume = 0.5f * n.velocity, .duty = 0.3f,
                                         .vibratoHz = 6, .vibratoDepth = n.seconds > 0.3 ? 0.1f : 0});
        Synth::LowPass(out, 5000);
        return out;
    };
}

Instrument Instruments::Bell() {
    return [](const NoteEvent& n) {
        Synth::Buffer out;
        Adsr ring{.attack = 0.001f, .decay = 1.2f, .sustain = 0, .release = 0.3f, .curve = 3};
        Partial(out, n, 1, 0.7f, ring);
        // Ratios 2.76 and 5.4 lie off the harmonic series, which gives the bell colour; higher
        // partials die sooner, so the strike is bright and the tail pure.
        Partial(out, n, 2.76f, 0.25f, {.attack = 0.001f, .decay = 0.5f, .sustain = 0, .release = 0.2f, .curve = 3});
        Partial(out, n, 5.4f, 0.12f, {.attack = 0.001f, .decay = 0.2f, .sustain = 0, .release = 0.1f, .curve = 3});
        return out;
    };
}

} // namespace eng
