/*
 * Builds small clips from literal samples and checks what they report back. Frames are samples
 * divided by channels, and length is frames at 44100 per second. Odd input is adjusted rather than
 * refused, and a default-made clip answers zero.
 */
#include "platform/audio/AudioClip.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {

TEST(AudioClip, MeasuresFramesAndLength) {
    AudioClip mono("m", 1, std::vector<float>(44100, 0.5f));
    EXPECT_EQ(mono.Frames(), 44100u);
    EXPECT_DOUBLE_EQ(mono.Length(), 1.0);
    AudioClip stereo("s", 2, std::vector<float>(44100, 0.5f));
    EXPECT_EQ(stereo.Frames(), 22050u);
    EXPECT_DOUBLE_EQ(stereo.Length(), 0.5);
    EXPECT_EQ(AudioClip().Length(), 0);
}

TEST(AudioClip, DropsARaggedStereoTail) {
    // Three samples make one left/right pair; the third has no partner and goes.
    AudioClip c("s", 2, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(c.Samples().size(), 2u);
    EXPECT_EQ(c.Frames(), 1u);
}

TEST(AudioClip, UnsupportedChannelCountIsTakenAsMonoWithAWarning) {
    LogCapture log;
    AudioClip c("odd", 3, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(c.Channels(), 1);
    EXPECT_EQ(c.Frames(), 3u);
    EXPECT_TRUE(log.Contains("odd"));
}

TEST(AudioClip, PeakAndRms) {
    AudioClip c("c", 1, {0.5f, -1.0f, 0.5f, 0});
    EXPECT_FLOAT_EQ(c.Peak(), 1.0f);
    // The squares sum to 0.25 + 1 + 0.25 = 1.5 over four samples, within one 16-bit step.
    EXPECT_NEAR(c.Rms(), std::sqrt(1.5 / 4), 1.0 / 32767);  // kept as 16 bits
    EXPECT_EQ(AudioClip().Rms(), 0);
}

TEST(AudioClip, Int16ScalesAndClamps) {
    AudioClip c("c", 1, {0, 1, -1, 2, -2, 0.5f});
    auto pcm = c.ToInt16();
    ASSERT_EQ(pcm.size(), 6u);
    EXPECT_EQ(pcm[0], 0);
    EXPECT_EQ(pcm[1], 32767);
    EXPECT_EQ(pcm[2], -32767);
    EXPECT_EQ(pcm[3], 32767);
    EXPECT_EQ(pcm[4], -32767);
    // 0.5 * 32767 is 16383.5, so this holds only with rounding, not truncation.
    EXPECT_EQ(pcm[5], 16384);
}

} // namespace eng
