#pragma once
// Recipes of the platform's own audio tests, registered with the clip
// library the way the game registers its sounds: two short effects and a
// stereo loop, made from plain tones.
#include "platform/audio/ClipRecipes.h"

namespace eng::test {

inline Synth::Buffer Blip(float hz) {
    Synth::Buffer b = Synth::Tone({.wave = Wave::Triangle, .frequency = hz, .seconds = 0.05f,
                                   .envelope = {.attack = 0.002f, .decay = 0.03f, .sustain = 0.4f, .release = 0.03f}});
    Synth::Normalize(b);
    return b;
}

/// Half a second of two sines, one per channel, interleaved.
inline Synth::Buffer Loop() {
    const size_t frames = Synth::SamplesFor(0.5);
    Synth::Buffer b(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / Synth::kSampleRate;
        b[2 * i] = 0.8f * Synth::Sine(220 * t);
        b[2 * i + 1] = 0.8f * Synth::Sine(330 * t);
    }
    return b;
}

/// "TestBlip" and "TestChirp" (mono effects), "TestLoop" (stereo music).
inline void RegisterTestClips() {
    ClipRecipes::Register({
        {.name = "TestBlip", .make = [] { return Blip(880); }, .frames = Blip(880).size()},
        {.name = "TestChirp", .make = [] { return Blip(1320); }, .frames = Blip(1320).size()},
        {.name = "TestLoop", .channels = 2, .music = true, .make = [] { return Loop(); },
         .seconds = [] { return 0.5; }},
    });
}

} // namespace eng::test
