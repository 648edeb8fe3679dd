/*
 * Takes an AudioSource on a scene object through playing, stopping, being disabled and reaching
 * the end of its clip, with AudioSystem::Update moving playback on. Each test opens the audio
 * system and registers the test clips first, because a source refers to its clip by name.
 */
#include "platform/audio/AudioSource.h"

#include "TestClips.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(AudioSource, PlaysStopsAndStopsWhenDisabled) {
    AudioSystem::Open(true);
    test::RegisterTestClips();
    World w;
    auto* src = w.CreateObject("Sfx")->AddComponent<AudioSource>();
    src->clip = "TestBlip";
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    src->gameObject()->SetActive(true);
    // Set before Play, so the clip starts as a loop and outlasts the Update below.
    src->loop = true;
    src->Play();
    AudioSystem::Update(30);
    EXPECT_TRUE(src->isPlaying()) << "a looping clip keeps playing";
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, ShortClipEndsByItself) {
    AudioSystem::Open(true);
    test::RegisterTestClips();
    World w;
    auto* src = w.CreateObject("Sfx")->AddComponent<AudioSource>();
    src->clip = "TestChirp";
    src->Play();
    AudioSystem::Update(5);
    EXPECT_FALSE(src->isPlaying());
}
