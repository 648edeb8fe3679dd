/*
 * Builds the game's sound effects from plain oscillators, struck partials, filtered noise and
 * short note sequences. A recipe makes its layers as separate buffers, filters them one by one,
 * and mixes them at offsets in seconds, so a filter only touches what was mixed in before it.
 * Three of them go through a NoteSequencer and Jingle instead of building everything by hand.
 * Every recipe ends in Finish, which fades the tail and sets the peak. Noise seeds are constants
 * or come from a loop index or variant, which keeps the output repeatable. Clip lengths follow
 * from the longest layer and are also written in the table in GameSounds.cpp, so a timing change
 * here needs a new number there.
 */
#include "core/sounds/EffectRecipes.h"

#include "platform/audio/Instruments.h"
#include "platform/audio/NoteSequencer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace eng;

namespace {

using Buffer = Synth::Buffer;

// The seed has no default, so a caller has to choose one and the burst comes out the same on each
// call.
Buffer Noise(float seconds, Adsr env, uint32_t seed, float volume = 1) {
    return Synth::Tone({.wave = Wave::Noise, .seconds = seconds, .envelope = env, .volume = volume, .seed = seed});
}

// Runs last in a recipe: the fade comes before Normalize so that the peak is measured on the
// samples that will really be played. An empty buffer gives a fade of 0 and the loop is skipped.
Buffer Finish(Buffer b, float peak = 0.89f) {
    // A few samples of fade at the end so no clip stops on a click.
    size_t fade = std::min<size_t>(b.size(), 64);
    // Walks backwards from the end: i = 0 silences the last sample, and i = 63 leaves the 64th
    // from the end at 63/64 of its level. Clips shorter than 64 samples are faded over their whole
    // length.
    for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    Synth::Normalize(b, peak);
    return b;
}

// Renders the first `beats` beats and folds the result to mono, since effects are registered with
// one channel.
Buffer Jingle(const NoteSequencer& seq, double beats) { return Synth::MonoMix(seq.Render(beats, false)); }

} // namespace

Buffer EffectRecipes::ButtonClick() {
    Buffer out = Synth::Tone({.wave = Wave::Sine, .frequency = 1500, .endFrequency = 850, .seconds = 0.02f,
                              .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0, .release = 0.02f, .curve = 2}});
    // A 4 ms speck of noise gives the click its edge; the high-pass keeps it out of the range of
    // the falling sine.
    Buffer tick = Noise(0.004f, {.attack = 0.0005f, .decay = 0.004f, .sustain = 0, .release = 0.001f}, 11, 0.5f);
    Synth::HighPass(tick, 3000);
    Synth::MixInto(out, tick, 0);
    return Finish(out, 0.8f);
}

Buffer EffectRecipes::SplashClick() {
    Buffer out;
    for (int i = 0; i < 2; ++i) {
        // Each of the two clicks gets its own seed, 21 and 22, so the second isn't a copy of the
        // first.
        Buffer c = Noise(0.006f, {.attack = 0.0005f, .decay = 0.006f, .sustain = 0, .release = 0.002f}, 21u + i, 1);
        Synth::HighPass(c, 1800);
        Synth::MixInto(c, Synth::Strike(Wave::Square, i == 0 ? 2600.0f : 2100.0f, 0, 0.012f, 0.25f), 0);
        // The second click starts 28 ms after the first, at 0.7 of its level and with a lower
        // square tone.
        Synth::MixInto(out, c, i * 0.028, i == 0 ? 1.0f : 0.7f);
    }
    // Silence mixed at zero gain adds no sound but stretches the buffer to 0.09 s, which is 3969
    // samples at 44100 Hz, the length listed for SFX_click.
    Synth::MixInto(out, Synth::Silence(0.09), 0, 0);
    return Finish(out, 0.8f);
}

Buffer EffectRecipes::Explosion() {
    Buffer out = Noise(1.3f, {.attack = 0.004f, .decay = 1.3f, .sustain = 0, .release = 0.1f, .curve = 2.5f}, 31);
    // The sweep closes from 4000 to 150 Hz over the noise alone. The sine rumble and the crackle
    // are mixed in afterwards, so the specks above 2500 Hz aren't swallowed by it.
    Synth::LowPassSweep(out, 4000, 150);
    Synth::MixInto(out, Synth::Tone({.wave = Wave::Sine, .frequency = 90, .endFrequency = 32, .seconds = 0.7f,
                                     .envelope = {.attack = 0.003f, .decay = 0.7f, .sustain = 0, .release = 0.1f, .curve = 2}}),
                   0, 1.2f);
    // Crackle: sparse sharp specks over the first half second.
    uint32_t state = 77;
    for (int i = 0; i < 24; ++i) {
        // Maps a noise value from -1..1 to a start time: -1 gives 0.03 s, 0 gives 0.28 s and 1
        // gives 0.53 s. The constant start state puts the specks in the same places on each call.
        double at = 0.03 + 0.5 * (Synth::NextNoise(state) * 0.5 + 0.5);
        Buffer speck = Noise(0.004f, {.attack = 0.0003f, .decay = 0.004f, .sustain = 0, .release = 0.001f}, 100u + i);
        Synth::HighPass(speck, 2500);
        Synth::MixInto(out, speck, at, 0.35f);
    }
    return Finish(out, 0.9f);
}

Buffer EffectRecipes::Punch() {
    Buffer out = Synth::Tone({.wave = Wave::Sine, .frequency = 190, .endFrequency = 55, .seconds = 0.12f,
                              .envelope = {.attack = 0.002f, .decay = 0.14f, .sustain = 0, .release = 0.03f, .curve = 2}});
    Buffer hit = Noise(0.08f, {.attack = 0.001f, .decay = 0.08f, .sustain = 0, .release = 0.02f, .curve = 2}, 41);
    Synth::LowPass(hit, 1400);
    Synth::MixInto(out, hit, 0, 0.9f);
    // The swish starts at 0.02 s and lasts 0.18 s plus 0.04 s of release, so it ends at 0.24 s and
    // sets the clip's length of 10584 samples. The body and the hit are over before that.
    Buffer air = Noise(0.18f, {.attack = 0.04f, .decay = 0.14f, .sustain = 0, .release = 0.04f, .curve = 1.5f}, 42, 0.3f);
    Synth::LowPassSweep(air, 2500, 600);
    Synth::HighPass(air, 400);
    Synth::MixInto(out, air, 0.02);
    return Finish(out);
}

Buffer EffectRecipes::Shoot() {
    Buffer out = Noise(0.3f, {.attack = 0.09f, .decay = 0.21f, .sustain = 0, .release = 0.05f, .curve = 1.5f}, 51);
    // The filter opens from 700 to 4500 Hz while the envelope swells for 90 ms; the high-pass then
    // takes out the low rumble, leaving only air.
    Synth::LowPassSweep(out, 700, 4500);
    Synth::HighPass(out, 300);
    return Finish(out, 0.8f);
}

Buffer EffectRecipes::Ice(int variant) {
    // One base pitch per variant. If kIceCount grows, new entries must be added here, because
    // missing ones would silently be 0 Hz. The top partial of the last entry is 3200 * 6.63 =
    // 21216 Hz, just under half the 44100 Hz sample rate, so there is hardly any room for a higher
    // base.
    static const float kBase[kIceCount] = {1760, 2010, 2240, 2480, 2690, 2930, 3200};
    // Wraps any integer into 0..6, negatives included: 7 becomes 0, and -1 becomes 6. A plain %
    // would leave -1 negative and index before the table.
    int v = ((variant % kIceCount) + kIceCount) % kIceCount;
    float f = kBase[v];
    // Partials of a thin glass wall: not whole multiples, which is what
    // makes a clink rather than a note.
    auto clink = [&](float gain) {
        Buffer c;
        const float ratios[] = {1.0f, 2.32f, 4.25f, 6.63f};
        const float gains[] = {0.6f, 0.3f, 0.16f, 0.08f};
        const float decays[] = {0.45f, 0.25f, 0.12f, 0.06f};
        for (int p = 0; p < 4; ++p) {
            // Higher partials are quieter and die sooner, and higher variants ring shorter
            // overall: at v = 6 the factor is 0.7, so the fundamental decays in 0.315 s instead of
            // 0.45 s.
            Synth::MixInto(c, Synth::Strike(Wave::Sine, f * ratios[p], 0, decays[p] * (1.0f - 0.05f * v), gains[p]), 0);
        }
        Buffer tap = Noise(0.003f, {.attack = 0.0003f, .decay = 0.003f, .sustain = 0, .release = 0.001f}, 60u + v, 0.4f);
        Synth::HighPass(tap, 4000);
        Synth::MixInto(c, tap, 0);
        Synth::Gain(c, gain);
        return c;
    };
    Buffer out = clink(1);
    // Odd variants (1, 3 and 5) get a second, quieter clink 0.055, 0.075 or 0.095 s later. That
    // makes them longer, which is why the listed lengths don't simply fall with the variant.
    if (v % 2 == 1) Synth::MixInto(out, clink(0.45f), 0.045 + 0.01 * v);  // the cube bounces once
    return Finish(out, 0.85f);
}

Buffer EffectRecipes::TouchFloor() {
    Buffer out = Synth::Tone({.wave = Wave::Sine, .frequency = 230, .endFrequency = 85, .seconds = 0.14f,
                              .envelope = {.attack = 0.002f, .decay = 0.2f, .sustain = 0, .release = 0.05f, .curve = 2}});
    Synth::MixInto(out, Synth::Strike(Wave::Triangle, 160, 110, 0.12f, 0.4f), 0);
    // Low-passed noise supplies the dull contact sound; without it the two falling tones would
    // sound more like a drum.
    Buffer thud = Noise(0.06f, {.attack = 0.001f, .decay = 0.06f, .sustain = 0, .release = 0.02f, .curve = 2}, 71, 0.8f);
    Synth::LowPass(thud, 700);
    Synth::MixInto(out, thud, 0);
    return Finish(out);
}

Buffer EffectRecipes::Fail() {
    NoteSequencer seq({.bpm = 100});
    int horn = seq.AddTrack({.instrument = Instruments::MutedTrumpet()});
    const float notes[] = {55, 54, 53};  // G3, F#3, F3, then a long E3
    // The notes step by 0.55 beats, so the long one at 1.65 = 3 * 0.55 keeps the same pulse.
    for (int i = 0; i < 3; ++i) seq.AddNote(horn, i * 0.55, 0.45, notes[i], 0.9f);
    seq.AddNote(horn, 1.65, 1.5, 52, 1.0f);
    Buffer out = Jingle(seq, 3.2);
    // The last note wobbles down like a slide.
    double start = seq.BeatToSeconds(1.65);
    for (size_t i = Synth::SamplesFor(start); i < out.size(); ++i) {
        double t = static_cast<double>(i) / Synth::kSampleRate - start;
        // A volume tremolo: the gain moves between 0.5 and 1.0 six times a second, and the pitch
        // isn't touched. Since t counts from the note's start, the wave begins at its midpoint,
        // 0.75.
        out[i] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * std::numbers::pi * 6.0 * t));
    }
    Synth::LowPass(out, 1800);
    return Finish(out);
}

Buffer EffectRecipes::Revive() {
    NoteSequencer seq({.bpm = 240});
    int bell = seq.AddTrack({.instrument = Instruments::Bell()});
    const float notes[] = {72, 76, 79, 84, 88, 91};  // C major up two octaves
    // At 240 bpm a beat lasts a quarter of a second, so the notes run into one another. Velocity
    // climbs from 0.6 to 0.95 along with the pitch.
    for (int i = 0; i < 6; ++i) seq.AddNote(bell, i * 0.25, 0.5, notes[i], 0.6f + 0.07f * i);
    Buffer out = Jingle(seq, 3);
    // Lasts 0.7 s plus 0.3 s of release, longer than the 0.75 s of sequenced beats, so this layer
    // sets the clip's length of one second.
    Buffer shimmer = Synth::Tone({.wave = Wave::Triangle, .frequency = 420, .endFrequency = 1680, .seconds = 0.7f,
                                  .envelope = {.attack = 0.15f, .decay = 0.3f, .sustain = 0.5f, .release = 0.3f},
                                  .volume = 0.25f, .vibratoHz = 9, .vibratoDepth = 0.3f});
    Synth::MixInto(out, shimmer, 0);
    return Finish(out);
}

Buffer EffectRecipes::Ding() {
    const float f = 1046.5f;  // C6
    Buffer out;
    // The upper ratios are slightly off whole numbers, which gives a metallic colour. Their
    // shorter decays leave the fundamental ringing alone at the end.
    const float ratios[] = {1.0f, 2.0f, 3.01f, 4.2f, 5.43f};
    const float gains[] = {0.7f, 0.3f, 0.18f, 0.1f, 0.05f};
    const float decays[] = {1.8f, 1.1f, 0.6f, 0.35f, 0.2f};
    for (int p = 0; p < 5; ++p) Synth::MixInto(out, Synth::Strike(Wave::Sine, f * ratios[p], 0, decays[p], gains[p]), 0);
    Buffer strike = Noise(0.004f, {.attack = 0.0003f, .decay = 0.004f, .sustain = 0, .release = 0.001f}, 81, 0.3f);
    Synth::HighPass(strike, 3000);
    Synth::MixInto(out, strike, 0);
    return Finish(out);
}

Buffer EffectRecipes::Pass() {
    NoteSequencer seq({.bpm = 150});
    int lead = seq.AddTrack({.instrument = Instruments::ChipLead()});
    int bell = seq.AddTrack({.instrument = Instruments::Bell(), .gain = 0.5f});
    int bass = seq.AddTrack({.instrument = Instruments::UprightBass(), .gain = 0.9f});
    const float run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) seq.AddNote(lead, i * 0.5, 0.4, run[i], 0.85f);
    seq.AddNote(lead, 2.0, 0.25, 79, 0.7f);
    // The whole chord goes on the lead track at one beat, at a lower velocity than the run because
    // four notes add up.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) seq.AddNote(lead, 2.5, 1.6, n, 0.55f);
    seq.AddNote(bell, 2.5, 1.0, 96, 0.8f);
    seq.AddNote(bass, 0, 0.9, 36, 1);
    seq.AddNote(bass, 1, 0.9, 43, 1);
    seq.AddNote(bass, 2.5, 1.5, 48, 1);
    // 4.5 beats at 150 bpm are 1.8 s, or 79380 samples. The chord ends at beat 4.1, which leaves a
    // little room for its tail.
    return Finish(Jingle(seq, 4.5));
}

Buffer EffectRecipes::Tick() {
    Buffer out = Synth::Strike(Wave::Sine, 1900, 1750, 0.04f, 0.8f);
    Synth::MixInto(out, Synth::Strike(Wave::Triangle, 950, 0, 0.025f, 0.4f), 0);
    Buffer tap = Noise(0.002f, {.attack = 0.0002f, .decay = 0.002f, .sustain = 0, .release = 0.001f}, 91, 0.5f);
    Synth::HighPass(tap, 3000);
    Synth::MixInto(out, tap, 0);
    return Finish(out, 0.8f);
}

Buffer EffectRecipes::Snap() {
    Buffer click = Noise(0.008f, {.attack = 0.0005f, .decay = 0.008f, .sustain = 0, .release = 0.002f}, 101);
    Synth::HighPass(click, 1500);
    Buffer clack = Noise(0.03f, {.attack = 0.0005f, .decay = 0.03f, .sustain = 0, .release = 0.005f, .curve = 2}, 102);
    Synth::LowPass(clack, 3500);
    Synth::MixInto(clack, Synth::Strike(Wave::Sine, 620, 480, 0.04f, 0.5f), 0);
    Buffer whirr = Noise(0.06f, {.attack = 0.01f, .decay = 0.05f, .sustain = 0, .release = 0.01f}, 103, 0.15f);
    Synth::HighPass(whirr, 5000);
    // Starts from an empty buffer because the layers follow one another: the click at 0, the whirr
    // at 10 ms and the clack at 75 ms. The clack sets the end at 0.12 s.
    Buffer out;
    Synth::MixInto(out, click, 0);
    Synth::MixInto(out, whirr, 0.01);
    Synth::MixInto(out, clack, 0.075);
    return Finish(out, 0.85f);
}

Buffer EffectRecipes::Score() {
    Buffer out = Synth::Tone({.wave = Wave::Square, .frequency = 987.8f, .seconds = 0.07f,
                              .envelope = {.attack = 0.002f, .decay = 0, .sustain = 1, .release = 0.005f}, .volume = 0.5f});
    Buffer high = Synth::Tone({.wave = Wave::Square, .frequency = 1318.5f, .seconds = 0.05f,
                               .envelope = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.8f, .release = 0.3f, .curve = 2},
                               .volume = 0.5f});
    // The first note takes 0.07 s plus 0.005 s of release, so the second begins exactly where it
    // ends and the two never overlap.
    Synth::MixInto(out, high, 0.075);
    // Applied to the finished pair to soften the edge of both square waves alike.
    Synth::LowPass(out, 6000);
    return Finish(out, 0.6f);
}

Buffer EffectRecipes::BubbleBreak() {
    Buffer out = Synth::Tone({.wave = Wave::Sine, .frequency = 450, .endFrequency = 1900, .seconds = 0.03f,
                              .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.2f, .release = 0.02f, .curve = 2}});
    Buffer puff = Noise(0.01f, {.attack = 0.0005f, .decay = 0.01f, .sustain = 0, .release = 0.003f}, 111, 0.5f);
    Synth::LowPass(puff, 4000);
    Synth::MixInto(out, puff, 0);
    const float drops[] = {2400, 3100, 2750};
    for (int i = 0; i < 3; ++i) {
        // The droplets fall at 0.05, 0.09 and 0.13 s with gains 0.3, 0.23 and 0.16, each gliding
        // up by 40 percent. The last one decides where the clip ends.
        Synth::MixInto(out, Synth::Tone({.wave = Wave::Sine, .frequency = drops[i], .endFrequency = drops[i] * 1.4f,
                                         .seconds = 0.015f,
                                         .envelope = {.attack = 0.001f, .decay = 0.015f, .sustain = 0, .release = 0.01f}}),
                       0.05 + 0.04 * i, 0.3f - 0.07f * i);
    }
    return Finish(out, 0.85f);
}

Buffer EffectRecipes::RocketReady() {
    Buffer out = Synth::Tone({.wave = Wave::Saw, .frequency = 85, .endFrequency = 270, .seconds = 0.5f,
                              .envelope = {.attack = 0.03f, .decay = 0.1f, .sustain = 0.8f, .release = 0.06f},
                              .vibratoHz = 14, .vibratoDepth = 1.0f});
    // Must come before the hiss is mixed in: the hiss lies above 3000 Hz, and this sweep never
    // opens past 1600 Hz.
    Synth::LowPassSweep(out, 500, 1600);
    Buffer hiss = Noise(0.5f, {.attack = 0.4f, .decay = 0.05f, .sustain = 0.6f, .release = 0.06f}, 121, 0.25f);
    Synth::HighPass(hiss, 3000);
    Synth::MixInto(out, hiss, 0);
    Buffer latch = Noise(0.006f, {.attack = 0.0005f, .decay = 0.006f, .sustain = 0, .release = 0.002f}, 122, 0.8f);
    Synth::HighPass(latch, 1500);
    // The latch falls in the saw's release and is over at about 0.548 s, inside the 0.56 s the
    // clip already has.
    Synth::MixInto(out, latch, 0.54);
    return Finish(out, 0.65f);
}

Buffer EffectRecipes::Rocket() {
    Buffer roar = Noise(1.0f, {.attack = 0.12f, .decay = 0.3f, .sustain = 0.7f, .release = 0.6f, .curve = 1.5f}, 131);
    Synth::LowPassSweep(roar, 350, 5000);
    Buffer rumble = Synth::Tone({.wave = Wave::Saw, .frequency = 55, .endFrequency = 90, .seconds = 1.0f,
                                 .envelope = {.attack = 0.05f, .decay = 0.4f, .sustain = 0.4f, .release = 0.5f},
                                 .volume = 0.5f});
    Synth::LowPass(rumble, 220);
    Buffer whistle = Synth::Tone({.wave = Wave::Sine, .frequency = 380, .endFrequency = 1500, .seconds = 1.1f,
                                  .envelope = {.attack = 0.3f, .decay = 0.3f, .sustain = 0.6f, .release = 0.4f},
                                  .volume = 0.12f});
    Buffer out = roar;
    Synth::MixInto(out, rumble, 0);
    // Starting 0.1 s late, with 1.1 s of tone and 0.4 s of release, the whistle ends at 1.6 s,
    // together with the roar.
    Synth::MixInto(out, whistle, 0.1);
    return Finish(out, 0.9f);
}

Buffer EffectRecipes::Balloon() {
    Buffer squeak = Synth::Tone({.wave = Wave::Square, .frequency = 900, .endFrequency = 1250, .seconds = 0.05f,
                                 .envelope = {.attack = 0.003f, .decay = 0.03f, .sustain = 0.5f, .release = 0.02f},
                                 .volume = 0.25f});
    Synth::LowPass(squeak, 3000);
    Buffer slide = Synth::Tone({.wave = Wave::Sine, .frequency = 520, .endFrequency = 1560, .seconds = 0.85f,
                                .envelope = {.attack = 0.04f, .decay = 0.1f, .sustain = 0.85f, .release = 0.2f},
                                .vibratoHz = 7, .vibratoDepth = 0.35f});
    Buffer breath = Noise(0.85f, {.attack = 0.05f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f}, 141, 0.05f);
    Synth::LowPass(breath, 2500);
    Buffer out = squeak;
    // The slide and the breath start together at 0.06 s, just before the squeak's release runs out
    // at 0.07 s, so no gap is heard between them.
    Synth::MixInto(out, slide, 0.06);
    Synth::MixInto(out, breath, 0.06);
    return Finish(out, 0.55f);  // a dense tone: a lower peak sits level with the clinks
}

Buffer EffectRecipes::Liqueur() {
    Buffer out = Noise(1.1f, {.attack = 0.08f, .decay = 0.2f, .sustain = 0.6f, .release = 0.25f}, 151, 0.3f);
    // The two filters leave a band of about 200 to 1600 Hz for the pouring noise. They run before
    // the bubbles are added, so the bubbles stay unfiltered.
    Synth::LowPass(out, 1600);
    Synth::HighPass(out, 200);
    const float glug[] = {310, 360, 290, 400, 340, 380, 320};
    for (int i = 0; i < 7; ++i) {
        Buffer g = Synth::Tone({.wave = Wave::Sine, .frequency = glug[i], .endFrequency = glug[i] * 2.1f, .seconds = 0.06f,
                                .envelope = {.attack = 0.004f, .decay = 0.05f, .sustain = 0.3f, .release = 0.03f, .curve = 2}});
        // The i % 3 term makes the rhythm uneven: the gaps between bubbles run 0.15, 0.15 and 0.12
        // s, then repeat. The last starts at 0.89 s, well inside the 1.35 s of the pour.
        Synth::MixInto(out, g, 0.05 + 0.14 * i + 0.01 * (i % 3), 0.7f);
    }
    return Finish(out, 0.85f);
}
