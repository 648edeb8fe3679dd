/*
 * Renders short jazz loops from definitions and checks length, peak level, repeatability, the join
 * between end and start, and the absence of silent stretches.
 */
#include "core/sounds/JazzLoop.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::Synth;

TEST(JazzLoop, IsExactlyEightBarsAndNormalised) {
    JazzLoopDef def{.bpm = 150, .seed = 4};
    auto b = JazzLoop::Render(def);
    // Eight bars of four beats at 150 beats per minute: 32 * 0.4 = 12.8 seconds.
    EXPECT_NEAR(JazzLoop::Seconds(def), 8 * 4 * 60.0 / 150, 1e-9);
    EXPECT_EQ(b.size(), Synth::SamplesFor(JazzLoop::Seconds(def)) * 2);
    EXPECT_NEAR(Synth::Peak(b), 0.89f, 1e-4);
}

TEST(JazzLoop, SameDefinitionSameSamplesOtherSeedOtherTune) {
    JazzLoopDef def{.key = 62, .bpm = 160, .changes = JazzChanges::Blackbird, .seed = 9, .trumpet = true};
    auto a = JazzLoop::Render(def);
    // Equal renders show that no state carries over from one call to the next.
    EXPECT_EQ(a, JazzLoop::Render(def));
    def.seed = 10;
    EXPECT_NE(a, JazzLoop::Render(def));
}

TEST(JazzLoop, LoopSeamHasNoJump) {
    for (JazzChanges c : {JazzChanges::Turnaround, JazzChanges::Stroll, JazzChanges::Bridge}) {
        auto b = JazzLoop::Render({.bpm = 170, .changes = c, .seed = 3, .drive = true});
        ASSERT_GE(b.size(), 4u);
        // Last frame against the first, per channel: the ringing carries on over the seam.
        EXPECT_LT(std::fabs(b[b.size() - 2] - b[0]), 0.05f) << int(c);
        // Channels alternate, so the last sample pairs with b[1], not b[0].
        EXPECT_LT(std::fabs(b[b.size() - 1] - b[1]), 0.05f) << int(c);
    }
}

TEST(JazzLoop, SoundsAllTheWayThrough) {
    auto b = JazzLoop::Render({.bpm = 140, .seed = 5});
    // Every half second of the loop carries sound: no dead gaps in the groove.
    size_t half = Synth::SamplesFor(0.5) * 2;
    // A remainder shorter than half a second is not checked: at 140 beats per minute the loop
    // lasts about 13.71 seconds, giving 27 windows.
    for (size_t at = 0; at + half <= b.size(); at += half) {
        Synth::Buffer part(b.begin() + long(at), b.begin() + long(at + half));
        EXPECT_GT(Synth::Peak(part), 0.1f) << "at " << double(at) / 2 / Synth::kSampleRate << " s";
    }
}
