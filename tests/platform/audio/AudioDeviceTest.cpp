/*
 * Drives the device through its null back end, so no sound hardware is needed. Channels are plain
 * indices: a caller acquires one, plays on it and releases it, and State() shows what the device
 * holds for it. The tests follow a channel through stopped, playing and paused, and check that bad
 * input is clamped or ignored instead of failing.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

std::shared_ptr<const AudioClip> Clip(double seconds, const char* name = "c") {
    // The cast truncates to whole samples, and zero seconds gives an empty vector, which is how
    // the tests get an empty clip.
    return std::make_shared<const AudioClip>(name, 1, std::vector<float>(size_t(seconds * 44100), 0.5f));
}

std::shared_ptr<AudioDevice> Headless(int channels = 4) {
    return AudioDevice::Open({.headless = true, .channels = channels});
}

} // namespace

TEST(AudioDevice, HeadlessOpensTheNullBackEndQuietly) {
    // The capture has to exist before the device opens, or a line logged while opening would be
    // missed.
    LogCapture log;
    auto d = Headless();
    EXPECT_EQ(d->BackendName(), "null");
    EXPECT_EQ(d->ChannelCount(), 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioDevice, ChannelsAreHandedOutOnceAndGrowOnDemand) {
    auto d = Headless(2);
    EXPECT_EQ(d->AcquireChannel(), 0);
    EXPECT_EQ(d->AcquireChannel(), 1);
    EXPECT_EQ(d->AcquireChannel(), 2);  // all held: one more is made
    EXPECT_EQ(d->ChannelCount(), 3);
    d->Play(1, Clip(1), {});
    // Releasing stops the channel and drops its clip, so the next holder finds nothing left over
    // from the last one.
    d->ReleaseChannel(1);
    EXPECT_FALSE(d->IsPlaying(1));
    EXPECT_EQ(d->State(1).clip, nullptr);
    EXPECT_EQ(d->AcquireChannel(), 1);  // the lowest free one comes back
}

TEST(AudioDevice, PlayRecordsHowTheClipWasStartedClamped) {
    auto d = Headless();
    auto clip = Clip(1);
    d->Play(0, clip, {.volume = 3, .pan = -5, .pitch = 100, .loop = true});
    auto s = d->State(0);
    EXPECT_EQ(s.clip, clip);
    EXPECT_TRUE(s.playing);
    EXPECT_FALSE(s.paused);
    EXPECT_EQ(s.play.volume, 1);
    EXPECT_EQ(s.play.pan, -1);
    EXPECT_EQ(s.play.pitch, 20);
    EXPECT_TRUE(s.play.loop);
    d->Play(1, clip, {.pitch = -2});
    EXPECT_EQ(d->State(1).play.pitch, 1);  // no backwards play: a bad pitch is plain speed
}

TEST(AudioDevice, NullOrEmptyClipStopsTheChannel) {
    auto d = Headless();
    d->Play(0, Clip(1), {});
    d->Play(0, nullptr, {});
    EXPECT_FALSE(d->IsPlaying(0));
    d->Play(0, Clip(1), {});
    // The channel is playing again by now, so the empty clip itself has to stop it.
    d->Play(0, Clip(0), {});
    EXPECT_FALSE(d->IsPlaying(0));
}

TEST(AudioDevice, VolumeAndPanChangeAPlayingClip) {
    auto d = Headless();
    d->Play(2, Clip(1), {.volume = 0.4f});
    d->SetVolume(2, 0.9f);
    d->SetPan(2, 0.5f);
    EXPECT_FLOAT_EQ(d->State(2).play.volume, 0.9f);
    EXPECT_FLOAT_EQ(d->State(2).play.pan, 0.5f);
    EXPECT_TRUE(d->IsPlaying(2));
    d->SetVolume(2, -1);
    EXPECT_EQ(d->State(2).play.volume, 0);
}

TEST(AudioDevice, BadChannelIndicesAreIgnored) {
    auto d = Headless(2);
    // For two channels these are one below the range, the first index past it, and one far beyond.
    for (int bad : {-1, 2, 99}) {
        d->Play(bad, Clip(1), {});
        d->Stop(bad);
        d->Pause(bad);
        d->Resume(bad);
        d->SetVolume(bad, 1);
        d->SetPan(bad, 1);
        d->ReleaseChannel(bad);
        EXPECT_FALSE(d->IsPlaying(bad));
        EXPECT_FALSE(d->IsPaused(bad));
        EXPECT_EQ(d->State(bad).clip, nullptr);
    }
    // Playing on an index past the end must not add channels; growth belongs to AcquireChannel.
    EXPECT_EQ(d->ChannelCount(), 2);
}

TEST(AudioDevice, PauseAndResumeOnlyActOnTheRightState) {
    auto d = Headless();
    d->Resume(0);  // nothing started
    EXPECT_FALSE(d->IsPlaying(0));
    d->Pause(0);
    EXPECT_FALSE(d->IsPaused(0));
    d->Play(0, Clip(1), {});
    d->Pause(0);
    EXPECT_TRUE(d->IsPaused(0));
    EXPECT_FALSE(d->IsPlaying(0));
    d->Resume(0);
    EXPECT_TRUE(d->IsPlaying(0));
    d->Pause(0);
    // Stopping from pause must clear the pause too, or the Resume below would bring the clip back.
    d->Stop(0);
    EXPECT_FALSE(d->IsPaused(0));
    d->Resume(0);
    EXPECT_FALSE(d->IsPlaying(0));
}

TEST(AudioDevice, PlayAgainWhilePausedStartsOver) {
    auto d = Headless();
    d->Play(0, Clip(1), {});
    d->Pause(0);
    d->Play(0, Clip(1), {});
    EXPECT_TRUE(d->IsPlaying(0));
    EXPECT_FALSE(d->IsPaused(0));
}

} // namespace eng
