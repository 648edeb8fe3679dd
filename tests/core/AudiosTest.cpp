/*
 * Checks how Audios shares out its sixteen sources: source 0 carries the music, and effects take
 * an idle one from 1 to 15, or source 1 when none is idle. The tests read the sources' own fields,
 * while Sounding asks the audio device what it was told, as for pitch and pan. Volume and the
 * on/off switches are separate controls: volume 0 leaves a source running silently, switching off
 * stops it.
 */
#include "core/Audios.h"

#include "core/sounds/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using eng::AudioSource;

namespace {
class AudiosTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AudioSystem::Open(true);
        GameSounds::Register();
        audios = world.CreateObject("Audios")->AddComponent<Audios>();
        audios->Init();
    }
    // Dereferences without a check, so it is not for use once the sources are destroyed: Source
    // then returns null.
    AudioSource& S(size_t i) { return *audios->Source(i); }
    /// How the device was told to play `clip` on the channel now sounding it.
    static eng::AudioPlayDef Sounding(const std::string& clip) {
        auto device = eng::AudioSystem::Device();
        auto wanted = eng::AudioSystem::Clips().Get(clip);
        // Channels are matched by clip object, not by name, and the first playing match wins, so a
        // clip sounding twice reports the lower channel.
        for (int c = 0; c < device->ChannelCount(); ++c)
            if (eng::AudioChannelState st = device->State(c); st.playing && st.clip && st.clip == wanted) return st.play;
        // Records a failure without ending the test; the caller then compares against a default
        // definition.
        ADD_FAILURE() << clip << " is not sounding";
        return {};
    }
    eng::World world;
    Audios* audios = nullptr;
};
} // namespace

TEST_F(AudiosTest, InitMakesSixteenSourcesOnceOnAChild) {
    ASSERT_EQ(audios->AudioSources.size(), 16u);
    eng::GameObject* holder = audios->gameObject()->Find("Audio Sources");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponents<AudioSource>().size(), 16u);
    // A copy, so the second Init must keep the very same sources, not just sixteen of them.
    auto before = audios->AudioSources;
    audios->Init();
    EXPECT_EQ(audios->AudioSources, before);
    EXPECT_EQ(holder->GetComponents<AudioSource>().size(), 16u);
}

TEST_F(AudiosTest, SixteenEffectsInOneFrameTakeSourcesOneToFifteenThenOneAgain) {
    // Effect i lands on source i + 1. The names repeat after seven, so source 9 holds Ice1, from
    // (9 - 1) % 7.
    for (int i = 0; i < 15; ++i) audios->PlaySfx("Ice" + std::to_string(i % 7));
    for (size_t i = 1; i <= 15; ++i) {
        EXPECT_TRUE(S(i).isPlaying()) << i;
        EXPECT_EQ(S(i).clip, "Ice" + std::to_string((i - 1) % 7)) << i;
    }
    EXPECT_FALSE(S(0).isPlaying());
    audios->PlaySfx("Punch");
    EXPECT_EQ(S(1).clip, "Punch");
    EXPECT_TRUE(S(1).isPlaying());
    EXPECT_EQ(S(2).clip, "Ice1");
}

TEST_F(AudiosTest, AnIdleSourceIsTakenBeforeSourceOne) {
    audios->PlaySfx("Punch");
    audios->PlaySfx("Score");
    S(1).Stop();
    audios->PlaySfx("Ding");
    EXPECT_EQ(S(1).clip, "Ding");
    EXPECT_EQ(S(2).clip, "Score");
}

TEST_F(AudiosTest, OptionsSetThatEffectOnly) {
    audios->PlaySfx("Punch", {std::string("volume"), 0.5f, std::string("loop"), true, std::string("pitch"), 1.5f,
                              std::string("pan"), -0.25f});
    EXPECT_FLOAT_EQ(S(1).volume, 0.5f);
    EXPECT_TRUE(S(1).loop);
    EXPECT_FLOAT_EQ(audios->sourcePitch[1], 1.5f);
    EXPECT_FLOAT_EQ(audios->sourcePan[1], -0.25f);
    // The option must not leak into the shared effect volume, or Score below would start at half.
    EXPECT_FLOAT_EQ(audios->m_sfxVolume, 1);
    audios->PlaySfx("Score");
    EXPECT_FLOAT_EQ(S(2).volume, 1);
    EXPECT_FALSE(S(2).loop);
    EXPECT_FLOAT_EQ(audios->sourcePitch[2], 1);
}

// Pitch and pan reach what is heard, for that effect only: the next effect
// on a reused source, and the music, play at pitch 1, centred.
TEST_F(AudiosTest, PitchAndPanAreHeard) {
    audios->PlaySfx("Punch", {std::string("pitch"), 1.5f, std::string("pan"), -0.25f});
    EXPECT_FLOAT_EQ(Sounding("Punch").pitch, 1.5f);
    EXPECT_FLOAT_EQ(Sounding("Punch").pan, -0.25f);
    // Frees source 1 so that Score reuses it and would show any pitch left over from Punch.
    S(1).Stop();
    audios->PlaySfx("Score");
    EXPECT_FLOAT_EQ(Sounding("Score").pitch, 1);
    EXPECT_FLOAT_EQ(Sounding("Score").pan, 0);
    audios->PlaySfx("Ding", {std::string("pitch"), 0.5f});
    audios->PlayBgm("MapBGM", true);
    EXPECT_FLOAT_EQ(Sounding("MapBGM").pitch, 1);
    EXPECT_FLOAT_EQ(Sounding("Ding").pitch, 0.5f);
}

TEST_F(AudiosTest, UnreadableOptionsAreSkippedAndTheClipStillPlays) {
    // A number stands where a name belongs, and the name after it has no value: neither changes
    // the source.
    audios->PlaySfx("Punch", {0.5f, std::string("volume")});
    EXPECT_TRUE(S(1).isPlaying());
    EXPECT_FLOAT_EQ(S(1).volume, 1);
    audios->PlaySfx("Score", {std::string("volume"), 0.3f, std::string("loop")});
    EXPECT_FLOAT_EQ(S(2).volume, 0.3f);
}

TEST_F(AudiosTest, MutedByVolumeStillStartsButSwitchedOffDoesNot) {
    audios->SetSFXVolume(0);
    audios->PlaySfx("Punch");
    EXPECT_TRUE(S(1).isPlaying());
    EXPECT_FLOAT_EQ(S(1).volume, 0);
    audios->SetSFXVolume(1);
    EXPECT_FLOAT_EQ(S(1).volume, 1);
    audios->EnabledSfx(false);
    EXPECT_FALSE(S(1).isPlaying());
    audios->PlaySfx("Score");
    EXPECT_FALSE(S(1).isPlaying());
    // The clip is assigned even while effects are off; only the start is withheld.
    EXPECT_EQ(S(1).clip, "Score");
}

TEST_F(AudiosTest, MusicMutedByVolumeBecomesAudibleWithoutARestart) {
    audios->SetBGMVolume(0);
    audios->PlayBgm("MapBGM", true);
    EXPECT_TRUE(S(0).isPlaying());
    EXPECT_TRUE(S(0).loop);
    EXPECT_FLOAT_EQ(S(0).volume, 0);
    audios->SetBGMVolume(0.4f);
    EXPECT_TRUE(S(0).isPlaying());
    EXPECT_FLOAT_EQ(S(0).volume, 0.4f);
    audios->EnabledBgm(false);
    EXPECT_FALSE(S(0).isPlaying());
    audios->PlayBgm("LevelBGM", false);
    EXPECT_FALSE(S(0).isPlaying());
    EXPECT_EQ(S(0).clip, "LevelBGM");
}

TEST_F(AudiosTest, SoftStopFadesTheHolderFromOneAndStopsIt) {
    audios->PlaySfx("Punch");
    audios->SoftStopBGM("Ding"); // nobody holds it
    EXPECT_TRUE(world.tweens.Count() == 0);
    audios->PlayBgm("MapBGM", true);
    audios->SoftStopBGM("MapBGM");
    world.Step(0.2f);
    EXPECT_GT(S(0).volume, 0.6f); // started from 1, not from the music volume
    EXPECT_TRUE(S(0).isPlaying());
    // One more second, 1.2 s in all, is enough for the fade to end and stop the source.
    for (int i = 0; i < 60; ++i) world.Step(1.f / 60);
    EXPECT_FALSE(S(0).isPlaying());
    EXPECT_EQ(S(1).clip, "Punch");
}

TEST_F(AudiosTest, SoftStopDoesNothingWithMusicAtZero) {
    audios->PlayBgm("MapBGM", true);
    audios->SetBGMVolume(0);
    audios->SoftStopBGM("MapBGM");
    for (int i = 0; i < 90; ++i) world.Step(1.f / 60);
    EXPECT_TRUE(S(0).isPlaying());
}

TEST_F(AudiosTest, AGoneSourceIsSkippedQuietly) {
    // The sources go with their holder while Audios lives on, so each call below must cope with
    // finding none.
    world.Destroy(audios->gameObject()->Find("Audio Sources"));
    world.Step(1.f / 60);
    audios->PlayBgm("MapBGM", true);
    audios->PlaySfx("Punch");
    audios->SetBGMVolume(0.2f);
    EXPECT_EQ(audios->Source(0), nullptr);
}
