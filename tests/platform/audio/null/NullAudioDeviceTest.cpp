/*
 * Drives the silent device by hand: playback time moves only by what Update is given, so nothing
 * sleeps and results can be compared closely. Play puts a clip on a channel, Update advances the
 * channels and ends clips that have run out, and the queries read the outcome. Pause, pitch and
 * looping are checked by how they change the time at which a channel stops playing.
 */
#include "platform/audio/null/NullAudioDevice.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Mono, so samples equal frames: 0.5 s gives 22050 of them.
std::shared_ptr<const AudioClip> Clip(double seconds) {
    return std::make_shared<const AudioClip>("c", 1, std::vector<float>(size_t(seconds * 44100), 0.5f));
}

// Steps the device in frames of 1/60 s for `seconds`.
void RunFrames(NullAudioDevice& d, double seconds) {
    // The small allowance absorbs the rounding error of adding up 1/60, which could otherwise
    // cause one step too many: 0.45 s is 27 steps and 0.1 s is 6.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) d.Update(1.0 / 60);
}

} // namespace

TEST(NullAudioDevice, PlaysUntilTheClipsLengthHasPassed) {
    NullAudioDevice d(2);
    d.Play(0, Clip(0.5), {});
    RunFrames(d, 0.45);
    EXPECT_TRUE(d.IsPlaying(0));
    EXPECT_NEAR(d.PlayedSeconds(0), 0.45, 0.02);
    RunFrames(d, 0.1);
    EXPECT_FALSE(d.IsPlaying(0));
    EXPECT_FALSE(d.State(0).playing);
    EXPECT_NE(d.State(0).clip, nullptr);  // the clip stays on the channel
}

TEST(NullAudioDevice, PitchChangesHowLongAClipLasts) {
    struct Row { float pitch; double playing; double done; };
    // Each row brackets the clip's real length of 1 s divided by pitch: pitch 2 ends at 0.5 s,
    // pitch 0.5 at 2 s. The second Update gets the difference, so the total comes to `done`.
    const Row rows[] = {{2, 0.45, 0.55}, {0.5, 1.9, 2.1}, {1, 0.95, 1.05}};
    for (const auto& r : rows) {
        NullAudioDevice d(1);
        d.Play(0, Clip(1), {.pitch = r.pitch});
        d.Update(r.playing);
        EXPECT_TRUE(d.IsPlaying(0)) << r.pitch;
        d.Update(r.done - r.playing);
        EXPECT_FALSE(d.IsPlaying(0)) << r.pitch;
    }
}

TEST(NullAudioDevice, LoopedClipPlaysOnUntilStopped) {
    NullAudioDevice d(1);
    d.Play(0, Clip(0.5), {.loop = true});
    RunFrames(d, 2.25);
    EXPECT_TRUE(d.IsPlaying(0));
    EXPECT_NEAR(d.PlayedSeconds(0), 0.25, 0.02);  // a quarter second into its fifth pass
    d.Stop(0);
    EXPECT_FALSE(d.IsPlaying(0));
    EXPECT_EQ(d.PlayedSeconds(0), 0);
}

TEST(NullAudioDevice, PauseHoldsThePlace) {
    NullAudioDevice d(1);
    d.Play(0, Clip(1), {});
    d.Update(0.4);
    d.Pause(0);
    // Far longer than the clip, so any time leaking through the pause would end it.
    d.Update(5);
    EXPECT_TRUE(d.IsPaused(0));
    EXPECT_NEAR(d.PlayedSeconds(0), 0.4, 1e-9);
    d.Resume(0);
    d.Update(0.5);
    EXPECT_TRUE(d.IsPlaying(0));
    // 0.4 + 0.5 + 0.2 = 1.1 s of unpaused time, just past the clip's 1 s.
    d.Update(0.2);
    EXPECT_FALSE(d.IsPlaying(0));
}

TEST(NullAudioDevice, AFinishedClipCannotBeResumed) {
    NullAudioDevice d(1);
    d.Play(0, Clip(0.2), {});
    d.Update(0.3);
    d.Resume(0);
    EXPECT_FALSE(d.IsPlaying(0));
    // The test kept no pointer of its own, so this works only because the finished channel still
    // holds the clip.
    d.Play(0, d.State(0).clip, {});  // but it can be played again
    EXPECT_TRUE(d.IsPlaying(0));
    EXPECT_EQ(d.PlayedSeconds(0), 0);
}

TEST(NullAudioDevice, ChannelsKeepTheirOwnClocks) {
    NullAudioDevice d(3);
    d.Play(0, Clip(1), {});
    d.Update(0.5);
    d.Play(1, Clip(1), {});
    // Channel 0 has now had 1.1 s and channel 1 only 0.6 s, while channel 2 was never given a
    // clip.
    d.Update(0.6);
    EXPECT_FALSE(d.IsPlaying(0));
    EXPECT_TRUE(d.IsPlaying(1));
    EXPECT_FALSE(d.IsPlaying(2));
}

TEST(NullAudioDevice, NegativeTimeIsIgnored) {
    NullAudioDevice d(1);
    d.Play(0, Clip(1), {});
    d.Update(0.5);
    d.Update(-10);
    EXPECT_NEAR(d.PlayedSeconds(0), 0.5, 1e-9);
}

TEST(NullAudioDevice, GrownChannelsWorkLikeTheFirst) {
    // Starting with no channels forces AcquireChannel to make the one that is used below.
    NullAudioDevice d(0);
    int c = d.AcquireChannel();
    EXPECT_EQ(c, 0);
    d.Play(c, Clip(0.1), {});
    EXPECT_TRUE(d.IsPlaying(c));
    d.Update(0.2);
    EXPECT_FALSE(d.IsPlaying(c));
}

} // namespace eng
