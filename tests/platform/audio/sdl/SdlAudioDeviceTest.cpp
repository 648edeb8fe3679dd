/*
 * Plays clips through the device and compares its answers with what SDL_mixer reports for the same
 * channel numbers. The fixture opens a four-channel device before a test and lets go of it
 * afterwards, which matters because a second open is refused while one is alive. Tests outside the
 * fixture go through AudioDevice::Open, which hands out the null device when no driver opens. The
 * mixer runs in real time, so the end of a clip is polled for with a limit.
 */
#include "platform/audio/sdl/SdlAudioDevice.h"

#include "platform/Log.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// These open the real mixer; the test run sets SDL_AUDIODRIVER=dummy, which
// mixes in real time into nothing.

namespace eng {
namespace {

std::shared_ptr<const AudioClip> Clip(double seconds, int channels = 1) {
    // The frame count is cut to a whole number before it is multiplied by the channels, so a
    // stereo clip always has complete frames: 1 s gives 88200 samples.
    return std::make_shared<const AudioClip>("c", channels,
                                             std::vector<float>(size_t(seconds * 44100) * size_t(channels), 0.5f));
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_device = SdlAudioDevice::TryOpen({.channels = 4}, error);
        // A skip in SetUp keeps the test body from running, so the tests can use m_device without
        // a null check.
        if (!m_device) GTEST_SKIP() << "no audio driver here: " << error;
    }
    void TearDown() override { m_device.reset(); }

    // Waits up to `limit` for the channel to stop playing.
    bool EndsWithin(int channel, std::chrono::milliseconds limit) {
        // The steady clock is used because a change of the system time would stretch or cut the
        // wait. False means that the limit passed with the channel still playing.
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (!m_device->IsPlaying(channel)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::shared_ptr<SdlAudioDevice> m_device;
};

} // namespace

TEST_F(SdlAudioDeviceTest, OpensWithTheRequestedChannels) {
    EXPECT_EQ(m_device->BackendName(), "sdl");
    EXPECT_EQ(m_device->ChannelCount(), 4);
    // An argument of -1 only asks for the count and changes nothing.
    EXPECT_EQ(Mix_AllocateChannels(-1), 4);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The return value is how many times the audio has been opened, so 1 also shows that no
    // earlier device was left open.
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(format, AUDIO_S16SYS);
}

TEST_F(SdlAudioDeviceTest, SecondOpenIsRefused) {
    std::string error;
    EXPECT_EQ(SdlAudioDevice::TryOpen({}, error), nullptr);
    EXPECT_NE(error.find("already open"), std::string::npos);
}

TEST_F(SdlAudioDeviceTest, PlayPauseResumeStop) {
    m_device->Play(1, Clip(5), {.volume = 0.5f});
    EXPECT_TRUE(m_device->IsPlaying(1));
    EXPECT_EQ(Mix_Playing(1), 1);
    // A volume of -1 reads without setting. The mixer's full volume is 128, so 0.5 becomes 64.
    EXPECT_EQ(Mix_Volume(1, -1), 64);
    m_device->Pause(1);
    EXPECT_TRUE(m_device->IsPaused(1));
    // Mix_Playing also counts a paused channel as playing, so the pause must be read with
    // Mix_Paused.
    EXPECT_EQ(Mix_Paused(1), 1);
    m_device->Resume(1);
    EXPECT_TRUE(m_device->IsPlaying(1));
    EXPECT_EQ(Mix_Paused(1), 0);
    m_device->Stop(1);
    EXPECT_FALSE(m_device->IsPlaying(1));
    EXPECT_EQ(Mix_Playing(1), 0);
}

TEST_F(SdlAudioDeviceTest, VolumeReachesTheMixerAtOnce) {
    m_device->Play(0, Clip(5), {.volume = 1});
    struct Row { float volume; int mixer; };
    // 0.4 * 128 = 51.2, which ends up as 51.
    for (Row r : {Row{0, 0}, Row{0.4f, 51}, Row{1, 128}}) {
        m_device->SetVolume(0, r.volume);
        EXPECT_EQ(Mix_Volume(0, -1), r.mixer) << r.volume;
    }
}

TEST_F(SdlAudioDeviceTest, ShortClipEndsLoopedClipGoesOn) {
    m_device->Play(0, Clip(0.03), {});
    m_device->Play(1, Clip(0.03), {.loop = true});
    // The limit is generous for a 30 ms clip because a busy machine can delay the mixer; a normal
    // run returns at the first poll that finds the channel stopped.
    EXPECT_TRUE(EndsWithin(0, std::chrono::milliseconds(3000)));
    EXPECT_TRUE(m_device->IsPlaying(1));
    m_device->Stop(1);
}

TEST_F(SdlAudioDeviceTest, ChunksAreMadeOncePerClipAndPitchAndFreedWithTheClip) {
    auto clip = Clip(1, 2);
    m_device->Play(0, clip, {});
    m_device->Play(1, clip, {});
    EXPECT_EQ(m_device->ChunkCount(), 1u);
    // Channels 0 and 1 share a chunk because clip and pitch are the same; another pitch needs
    // samples of its own.
    m_device->Play(2, clip, {.pitch = 2});
    EXPECT_EQ(m_device->ChunkCount(), 2u);
    // The channels are released before the test drops its pointer, since a channel may still hold
    // the clip and keep its chunks alive. Channel 3 has not been used, so it cannot hold it
    // either.
    m_device->ReleaseChannel(0);
    m_device->ReleaseChannel(1);
    m_device->ReleaseChannel(2);
    clip.reset();
    m_device->Play(3, Clip(1), {});
    EXPECT_EQ(m_device->ChunkCount(), 1u);  // only the new clip's
}

TEST_F(SdlAudioDeviceTest, GrowsTheMixerWhenAllChannelsAreHeld) {
    // Nothing is released, so the fifth request finds all four channels taken.
    for (int i = 0; i < 5; ++i) m_device->AcquireChannel();
    EXPECT_EQ(m_device->ChannelCount(), 5);
    EXPECT_EQ(Mix_AllocateChannels(-1), 5);
    m_device->Play(4, Clip(1), {});
    EXPECT_TRUE(m_device->IsPlaying(4));
}

TEST(SdlAudioDeviceOpen, FailureFallsBackToTheNullDeviceWithOneWarning) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture log;
    auto d = AudioDevice::Open({});
    // The driver is restored before any check, as a failed ASSERT would leave the test early and
    // spoil the audio for later ones. A variable that was not set is removed again, not set to an
    // empty string.
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(d->BackendName(), "null");
    // Counts every captured line, so a second message of any kind fails the test.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("playing silently"));
    // Silent, but the bookkeeping still runs.
    auto clip = std::make_shared<const AudioClip>("c", 1, std::vector<float>(4410, 0.1f));
    d->Play(0, clip, {});
    EXPECT_TRUE(d->IsPlaying(0));
    // 4410 samples at 44100 a second last 0.1 s, so this step passes the end.
    d->Update(0.2);
    EXPECT_FALSE(d->IsPlaying(0));
}

TEST(SdlAudioDeviceOpen, DesktopOpenGivesTheMixer) {
    auto d = AudioDevice::Open({});
    if (d->BackendName() != "sdl") GTEST_SKIP() << "no audio driver here";
    EXPECT_EQ(d->ChannelCount(), 16);
}

TEST_F(SdlAudioDeviceTest, AClipStillBeingMadePlaysWhenItsSamplesCome) {
    // The second round stops the channel while the clip is still waiting; samples that arrive
    // later must not start it.
    for (bool stopFirst : {false, true}) {
        // The promise plays the part of the job that makes the samples: the clip holds its future
        // and has no data until set_value.
        std::promise<AudioClip::Pcm> samples;
        auto clip = std::make_shared<const AudioClip>("later", 2, samples.get_future().share(), 44100);
        // Looped, so the clip cannot run out before the checks.
        m_device->Play(0, clip, {.loop = true});
        EXPECT_TRUE(m_device->IsPlaying(0)) << stopFirst;  // as the game sees it, it plays
        m_device->Update(1.0 / 60);
        EXPECT_EQ(Mix_Playing(0), 0) << stopFirst;
        if (stopFirst) m_device->Stop(0);
        samples.set_value(AudioClip::Pcm(2 * 44100, 1000));
        // Samples arriving do not start the sound by themselves; the next Update notices them and
        // gives the clip to the mixer.
        m_device->Update(1.0 / 60);
        EXPECT_EQ(Mix_Playing(0) != 0, !stopFirst) << stopFirst;
        EXPECT_EQ(m_device->IsPlaying(0), !stopFirst) << stopFirst;
        m_device->Stop(0);
    }
}

} // namespace eng
