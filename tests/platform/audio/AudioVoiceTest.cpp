/*
 * Checks the voice as an owner of one device channel: it takes the channel when made, plays its
 * clip there and gives it back when destroyed. The voice keeps its own settings and the device
 * keeps what is sounding, so the tests compare the two. Volume and mute reach a playing channel at
 * once, while clip and loop are read at the next Play. Time moves only through the device's
 * Update.
 */
#include "platform/audio/AudioVoice.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

std::shared_ptr<const AudioClip> Clip(double seconds) {
    return std::make_shared<const AudioClip>("c", 1, std::vector<float>(size_t(seconds * 44100), 0.5f));
}

class AudioVoiceTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so channel numbers start again at 0.
    std::shared_ptr<AudioDevice> m_device = AudioDevice::Open({.headless = true, .channels = 16});
};

} // namespace

TEST_F(AudioVoiceTest, EachVoiceHoldsItsOwnChannel) {
    AudioVoice a(m_device), b(m_device);
    EXPECT_EQ(a.Channel(), 0);
    EXPECT_EQ(b.Channel(), 1);
    {
        AudioVoice c(m_device, {.clip = Clip(1)});
        c.Play();
        EXPECT_EQ(c.Channel(), 2);
    }
    EXPECT_FALSE(m_device->IsPlaying(2));  // a destroyed voice stops and frees its channel
    // Channels 0 and 1 are still held by the first two voices, so the freed 2 is the lowest one
    // left.
    AudioVoice d(m_device);
    EXPECT_EQ(d.Channel(), 2);
}

TEST_F(AudioVoiceTest, PlaysItsClipWithItsSettings) {
    auto clip = Clip(1);
    AudioVoice v(m_device, {.clip = clip, .volume = 0.4f, .loop = true, .pitch = 1.5f, .pan = -0.5f});
    EXPECT_FALSE(v.IsPlaying());
    v.Play();
    EXPECT_TRUE(v.IsPlaying());
    auto s = m_device->State(v.Channel());
    EXPECT_EQ(s.clip, clip);
    EXPECT_FLOAT_EQ(s.play.volume, 0.4f);
    EXPECT_TRUE(s.play.loop);
    EXPECT_FLOAT_EQ(s.play.pitch, 1.5f);
    EXPECT_FLOAT_EQ(s.play.pan, -0.5f);
}

TEST_F(AudioVoiceTest, VolumeAndMuteApplyAtOnceAndMuteKeepsPlaying) {
    AudioVoice v(m_device, {.clip = Clip(1), .volume = 0.8f});
    v.Play();
    v.SetVolume(0.3f);
    EXPECT_FLOAT_EQ(m_device->State(v.Channel()).play.volume, 0.3f);
    v.SetMute(true);
    EXPECT_EQ(m_device->State(v.Channel()).play.volume, 0);
    EXPECT_TRUE(v.IsPlaying());
    // The voice has to remember its volume apart from the muted 0 it sends, or unmuting below
    // could not bring back 0.6.
    v.SetVolume(0.6f);  // changing volume while muted stays silent
    EXPECT_EQ(m_device->State(v.Channel()).play.volume, 0);
    EXPECT_FLOAT_EQ(v.Volume(), 0.6f);
    v.SetMute(false);
    EXPECT_FLOAT_EQ(m_device->State(v.Channel()).play.volume, 0.6f);
    v.SetVolume(7);
    EXPECT_EQ(v.Volume(), 1);
}

TEST_F(AudioVoiceTest, MutedVoiceStartsSilently) {
    AudioVoice v(m_device, {.clip = Clip(1), .volume = 0.5f, .mute = true});
    v.Play();
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_EQ(m_device->State(v.Channel()).play.volume, 0);
}

TEST_F(AudioVoiceTest, VolumeZeroPlaysAndALaterVolumeIsHeardWithoutARestart) {
    AudioVoice v(m_device, {.clip = Clip(2), .volume = 0});
    v.Play();
    // Half a second passes at volume 0. Had SetVolume restarted the clip, only 1.6 s of it would
    // have played by the last check and it would still be going; one unbroken pass reaches 2.1 s
    // and ends.
    m_device->Update(0.5);
    v.SetVolume(0.4f);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_FLOAT_EQ(m_device->State(v.Channel()).play.volume, 0.4f);
    m_device->Update(1.4);
    EXPECT_TRUE(v.IsPlaying());  // still the same pass: 1.9 s of 2
    m_device->Update(0.2);
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioVoiceTest, NoClipPlaysNothing) {
    AudioVoice v(m_device);
    v.Play();
    EXPECT_FALSE(v.IsPlaying());
}

TEST_F(AudioVoiceTest, LoopAndClipChangesWaitForTheNextPlay) {
    // Equal content but separate objects: the checks below compare pointers, so they tell which
    // clip is in use.
    auto first = Clip(1), second = Clip(1);
    AudioVoice v(m_device, {.clip = first});
    v.Play();
    v.SetLoop(true);
    v.SetClip(second);
    EXPECT_EQ(m_device->State(v.Channel()).clip, first);
    m_device->Update(1.1);
    EXPECT_FALSE(v.IsPlaying());  // started unlooped
    v.Play();
    EXPECT_EQ(m_device->State(v.Channel()).clip, second);
    // Three seconds is three times the clip, so it can still be playing only if this Play picked
    // up the loop flag.
    m_device->Update(3);
    EXPECT_TRUE(v.IsPlaying());
}

TEST_F(AudioVoiceTest, PauseUnPauseStop) {
    AudioVoice v(m_device, {.clip = Clip(1)});
    v.Play();
    v.Pause();
    EXPECT_TRUE(v.IsPaused());
    EXPECT_FALSE(v.IsPlaying());
    // Twice the clip's length goes by while paused; the clip must not run out meanwhile, or
    // UnPause would have nothing to resume.
    m_device->Update(2);
    v.UnPause();
    EXPECT_TRUE(v.IsPlaying());
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
    EXPECT_FALSE(v.IsPaused());
}

TEST_F(AudioVoiceTest, KeepsTheDeviceAlive) {
    // A weak pointer watches the device without adding an owner.
    std::weak_ptr<AudioDevice> weak = m_device;
    auto v = std::make_unique<AudioVoice>(m_device, AudioVoiceDef{.clip = Clip(1)});
    // This drops the fixture's own reference, which leaves the voice as the last owner; destroying
    // it below must then free the device.
    m_device.reset();
    ASSERT_FALSE(weak.expired());
    v->Play();
    EXPECT_TRUE(v->IsPlaying());
    v.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace eng
