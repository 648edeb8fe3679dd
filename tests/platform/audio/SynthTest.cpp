/*
 * Checks the synthesis building blocks by measurable properties: envelope values at chosen times,
 * pitch from zero crossings, loudness from RMS, and buffer sizes from durations. Tones are made
 * with a flat envelope where the bare oscillator matters, and then passed to the filters or
 * measured directly. The mixing and resampling tests use tiny or constant buffers, so the expected
 * samples can be worked out by hand.
 */
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

namespace eng {
namespace {

// Upward zero crossings per second: the pitch of a plain tone.
double CrossingsPerSecond(const Synth::Buffer& b, size_t from = 0, size_t to = 0) {
    // A `to` of 0 stands for the end of the buffer, so callers can leave the range out.
    if (to == 0) to = b.size();
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if (b[i - 1] < 0 && b[i] >= 0) ++n;
    }
    return n * double(Synth::kSampleRate) / double(to - from);
}

// `from` skips the start of the buffer and must be less than its size, or the division has nothing
// to divide by.
double Rms(const Synth::Buffer& b, size_t from = 0) {
    double s = 0;
    for (size_t i = from; i < b.size(); ++i) s += b[i] * b[i];
    return std::sqrt(s / double(b.size() - from));
}

// With no attack, decay or release and full sustain the envelope stays at 1, so the buffer holds
// the bare wave.
Synth::Buffer Steady(Wave w, float hz, float seconds = 0.5f) {
    return Synth::Tone({.wave = w, .frequency = hz, .seconds = seconds,
                        .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
}

} // namespace

TEST(SynthEnvelope, FollowsAttackDecaySustainRelease) {
    // Attack ends at 0.1 and decay at 0.3; release begins when `held` runs out. With 1.0 held, t =
    // 1.2 is 0.2 into a release of 0.4, so half of the sustain level is left: 0.25.
    const Adsr env{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.4f};
    struct Row { double t; double held; float want; };
    const Row rows[] = {
        {-0.01, 1.0, 0},      // before the note
        {0, 1.0, 0},          // attack starts at 0
        {0.05, 1.0, 0.5f},    // half way up
        {0.1, 1.0, 1},        // top of the attack
        {0.2, 1.0, 0.75f},    // half way down the decay
        {0.5, 1.0, 0.5f},     // sustain
        {1.2, 1.0, 0.25f},    // half way through the release
        {1.4, 1.0, 0},        // end of the release
        {3.0, 1.0, 0},        // long after
        {0.05, 0.05, 0.5f},   // released during the attack: from where it was
        {0.25, 0.05, 0.25f},  // ... half way down from 0.5
        {0.45, 0.05, 0},
    };
    for (const auto& r : rows) {
        EXPECT_NEAR(Synth::Envelope(env, r.t, r.held), r.want, 1e-5) << "t=" << r.t << " held=" << r.held;
    }
}

TEST(SynthEnvelope, CurvedDecayFallsFasterThanLinear) {
    Adsr linear{.attack = 0, .decay = 1, .sustain = 0, .release = 0};
    Adsr curved = linear;
    curved.curve = 3;
    EXPECT_NEAR(Synth::Envelope(linear, 0.5, 2), 0.5f, 1e-6);
    // Half of the decay is left, and the curve is its exponent: 0.5 cubed is 0.125.
    EXPECT_NEAR(Synth::Envelope(curved, 0.5, 2), 0.125f, 1e-6);
}

TEST(SynthTone, LastsHeldPlusReleaseAndEndsAtZero) {
    ToneDef def{.wave = Wave::Saw, .frequency = 220, .seconds = 0.3f,
                .envelope = {.attack = 0.01f, .decay = 0.05f, .sustain = 0.6f, .release = 0.2f}};
    auto b = Synth::Tone(def);
    // 0.3 s held plus 0.2 s of release.
    EXPECT_EQ(b.size(), Synth::SamplesFor(0.5));
    EXPECT_EQ(b.front(), 0.0f);
    EXPECT_LT(std::fabs(b.back()), 1e-3f);
    EXPECT_GT(Synth::Peak(b), 0.5f);
    EXPECT_LE(Synth::Peak(b), 1.05f);
}

TEST(SynthTone, IsDeterministicAndNoiseFollowsItsSeed) {
    ToneDef noise{.wave = Wave::Noise, .seconds = 0.1f, .seed = 7};
    EXPECT_EQ(Synth::Tone(noise), Synth::Tone(noise));
    ToneDef other = noise;
    other.seed = 8;
    EXPECT_NE(Synth::Tone(noise), Synth::Tone(other));
    // The sweep and vibrato add changing phase to the tone, and that must repeat exactly too.
    ToneDef swept{.wave = Wave::Square, .frequency = 300, .endFrequency = 900, .seconds = 0.2f, .vibratoHz = 5, .vibratoDepth = 1};
    EXPECT_EQ(Synth::Tone(swept), Synth::Tone(swept));
}

TEST(SynthOscillator, EachWaveHasItsPitchAndRange) {
    struct Row { Wave wave; float hz; float minRms; float maxRms; };
    const Row rows[] = {
        {Wave::Sine, 440, 0.69f, 0.72f},      // 1/sqrt(2)
        {Wave::Square, 440, 0.97f, 1.01f},    // full level most of the time
        {Wave::Triangle, 440, 0.56f, 0.59f},  // 1/sqrt(3)
        {Wave::Saw, 440, 0.56f, 0.59f},
    };
    for (const auto& r : rows) {
        auto b = Steady(r.wave, r.hz);
        // Half a second at 440 Hz holds 220 crossings, and each one counts for 2 Hz, so the
        // tolerance allows a miscount of about two.
        EXPECT_NEAR(CrossingsPerSecond(b), r.hz, 4) << int(r.wave);
        EXPECT_GE(Rms(b), r.minRms) << int(r.wave);
        EXPECT_LE(Rms(b), r.maxRms) << int(r.wave);
        EXPECT_LE(Synth::Peak(b), 1.1f) << int(r.wave);
    }
}

TEST(SynthOscillator, NarrowSquareHasNoOffset) {
    // A plain wave between -1 and 1 that is high for 0.2 of its cycle averages 0.2 - 0.8 = -0.6.
    // That offset has to be taken out, while the wave must still cross zero once per cycle.
    auto b = Synth::Tone({.wave = Wave::Square, .frequency = 441, .seconds = 1, .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}, .duty = 0.2f});
    // The 0.0 start makes the sum a double; an integer 0 would cut off the fraction at each step.
    double mean = std::accumulate(b.begin(), b.end(), 0.0) / double(b.size());
    EXPECT_NEAR(mean, 0, 0.01);
    EXPECT_NEAR(CrossingsPerSecond(b), 441, 4);
}

TEST(SynthOscillator, NoiseIsCentredAndBounded) {
    auto b = Steady(Wave::Noise, 0, 1);
    double mean = std::accumulate(b.begin(), b.end(), 0.0) / double(b.size());
    EXPECT_NEAR(mean, 0, 0.01);
    EXPECT_LE(Synth::Peak(b), 1.0f);
    // Values spread evenly from -1 to 1 have an RMS of 1/sqrt(3), about 0.577.
    EXPECT_NEAR(Rms(b), 1 / std::sqrt(3.0), 0.01);
}

TEST(SynthOscillator, SineTableMatchesSin) {
    // Phase is counted in cycles, not radians. The last two lie outside one cycle and must wrap:
    // 1.25 and 0.25 are the same point, as are -0.25 and 0.75.
    for (double p : {0.0, 0.1, 0.25, 0.3333, 0.5, 0.75, 0.999, 1.25, -0.25}) {
        EXPECT_NEAR(Synth::Sine(p), std::sin(2 * std::numbers::pi * p), 2e-6) << p;
    }
}

TEST(SynthTone, PitchSweepGlidesFromStartToEnd) {
    auto b = Synth::Tone({.wave = Wave::Sine, .frequency = 200, .endFrequency = 800, .seconds = 1,
                          .envelope = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}});
    size_t tenth = b.size() / 10;
    // A linear glide averages 230 Hz over the first tenth and 770 over the last. The tolerances
    // are wide because one crossing in a tenth of a second already counts for 10 Hz.
    EXPECT_NEAR(CrossingsPerSecond(b, 0, tenth), 230, 30);
    EXPECT_NEAR(CrossingsPerSecond(b, b.size() - tenth, b.size()), 760, 50);
}

TEST(SynthFilter, LowPassKeepsLowsAndHighPassKeepsHighs) {
    auto low = Steady(Wave::Sine, 100);
    auto high = Steady(Wave::Sine, 8000);
    auto lowLp = low, highLp = high, lowHp = low, highHp = high;
    Synth::LowPass(lowLp, 800);
    Synth::LowPass(highLp, 800);
    Synth::HighPass(lowHp, 800);
    Synth::HighPass(highHp, 800);
    // A filter needs some samples to settle from its starting state, so the measurements leave
    // these out.
    size_t settle = 2000;
    // A full sine has an RMS of about 0.707, so passing means losing less than a tenth, and 0.1 is
    // about 17 dB down. The two test tones lie at least three octaves from the cutoff on either
    // side.
    EXPECT_GT(Rms(lowLp, settle), 0.65);
    EXPECT_LT(Rms(highLp, settle), 0.1);
    EXPECT_LT(Rms(lowHp, settle), 0.1);
    EXPECT_GT(Rms(highHp, settle), 0.65);
}

TEST(SynthFilter, SweepOpensAsItGoes) {
    auto b = Steady(Wave::Noise, 0, 1);
    Synth::LowPassSweep(b, 200, 10000);
    size_t tenth = b.size() / 10;
    Synth::Buffer head(b.begin() + 100, b.begin() + tenth);
    Synth::Buffer tail(b.end() - tenth, b.end());
    // Noise carries energy over the whole band, so it gets louder as the cutoff rises.
    EXPECT_GT(Rms(tail), 3 * Rms(head));
}

TEST(SynthMix, MixIntoOffsetsAndGrows) {
    Synth::Buffer dst(10, 1.0f);
    Synth::Buffer src(100, 0.5f);
    // The offset is in seconds, here exactly five samples. The result grows to 5 + 100 = 105;
    // sample 5 is 1 + 0.5 * 2 = 2, and past the old end the source stands alone at 1.
    Synth::MixInto(dst, src, 5.0 / Synth::kSampleRate, 2);
    ASSERT_EQ(dst.size(), 105u);
    EXPECT_EQ(dst[4], 1.0f);
    EXPECT_EQ(dst[5], 2.0f);
    EXPECT_EQ(dst[104], 1.0f);
}

TEST(SynthMix, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    Synth::Buffer b{0.1f, -0.4f, 0.2f};
    Synth::Normalize(b, 0.8f);
    EXPECT_FLOAT_EQ(Synth::Peak(b), 0.8f);
    // The peak is the absolute 0.4 and the target 0.8, so the whole buffer is doubled and signs
    // are kept.
    EXPECT_FLOAT_EQ(b[0], 0.2f);
    Synth::Buffer quiet(50, 0.0f);
    // The peak is 0 here, so scaling by target over peak would divide by zero.
    Synth::Normalize(quiet);
    EXPECT_EQ(Synth::Peak(quiet), 0.0f);
}

TEST(SynthMix, MonoMixAveragesStereo) {
    EXPECT_EQ(Synth::MonoMix({1, 0, 0.5f, 0.5f}), (Synth::Buffer{0.5f, 0.5f}));
}

TEST(SynthPitch, MidiNotesMapToEqualTemperament) {
    EXPECT_FLOAT_EQ(Synth::MidiToHz(69), 440);
    // Twelve notes double the frequency. 60 lies nine below 69, so it is 440 * 2^(-9/12), about
    // 261.626 Hz.
    EXPECT_NEAR(Synth::MidiToHz(60), 261.626f, 1e-3);
    EXPECT_FLOAT_EQ(Synth::MidiToHz(81), 880);
}

TEST(SynthResample, RateChangesLengthAndKeepsChannels) {
    Synth::Buffer stereo;
    // The left side is constantly 1 and the right -1, so any mixing of the channels would show as
    // a value in between.
    for (int i = 0; i < 1000; ++i) {
        stereo.push_back(1.0f);
        stereo.push_back(-1.0f);
    }
    auto fast = Synth::Resample(stereo, 2, 2.0);
    // Double rate turns 1000 frames into 500, still two samples each.
    ASSERT_EQ(fast.size(), 1000u);
    EXPECT_EQ(fast[0], 1.0f);
    EXPECT_EQ(fast[1], -1.0f);
    EXPECT_EQ(Synth::Resample(stereo, 2, 0.5).size(), 4000u);
    // A rate of 0 would make the result endless, so it gives nothing.
    EXPECT_TRUE(Synth::Resample(stereo, 2, 0).empty());
    EXPECT_TRUE(Synth::Resample({}, 1, 1).empty());
}

TEST(SynthStrike, DecaysToSilence) {
    auto b = Synth::Strike(Wave::Sine, 1000, 0, 0.2f);
    // The buffer runs 5 ms past the 0.2 s asked for.
    EXPECT_NEAR(double(b.size()) / Synth::kSampleRate, 0.205, 0.001);
    EXPECT_GT(Synth::Peak(b), 0.9f);
    // The last 200 samples must have fallen below a hundredth of full level, so the cut at the end
    // is not heard.
    Synth::Buffer tail(b.end() - 200, b.end());
    EXPECT_LT(Synth::Peak(tail), 0.01f);
}

} // namespace eng
