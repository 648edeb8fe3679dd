/*
 * Checks the table of named sounds together with the recipe registry and the clip library that
 * serve it. The fixture registers the table before each test, and the tests then look names up,
 * compare the library's listing with the table, or render the recipes and measure them. The
 * registry outlives a single test, so registration has to be repeatable.
 */
#include "core/sounds/GameSounds.h"

#include "platform/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using eng::ClipLibrary;
using eng::ClipRecipes;
using eng::Synth;

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
    void SetUp() override { GameSounds::Register(); }
};

} // namespace

TEST_F(GameSoundsTest, CoverEveryClipTheGamePlays) {
    // Names are spelled out here instead of read from the table, so a sound dropped from the table
    // fails the test.
    std::vector<std::string> wanted = {
        "MapBGM", "BossBGM", "LevelBGM", "Pass", "Punch", "Score", "Shoot", "Fail", "TouchFloor",
        "Liqueur", "Ding", "BubbleBreak", "Rocket", "RocketReady", "Balloon", "Revive", "Tick", "Snap",
        "ButtonClick", "SFX_click", "SFX_explosion"};
    for (int i = 0; i < 7; ++i) wanted.push_back("Ice" + std::to_string(i));
    // Map tunes count from 1, while the ice clips above count from 0.
    for (int m = 1; m <= 9; ++m) wanted.push_back("BGM_Map" + std::to_string(m));
    for (const auto& name : wanted) EXPECT_NE(ClipRecipes::Find(name), nullptr) << name;
    // Lookup is case-sensitive: "MapBGM" is found, "mapbgm" is not.
    EXPECT_EQ(ClipRecipes::Find("mapbgm"), nullptr);
    EXPECT_EQ(ClipRecipes::Find(""), nullptr);
}

TEST_F(GameSoundsTest, NamesAreUnique) {
    std::set<std::string> seen;
    // insert reports false in second when the name is already in the set.
    for (const auto& r : GameSounds::All()) EXPECT_TRUE(seen.insert(r.name).second) << r.name;
}

TEST_F(GameSoundsTest, TheLibraryListsEveryRecipeEffectsFirst) {
    auto names = ClipLibrary::Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "ButtonClick");
    EXPECT_EQ(names.back(), "BGM_Map9");
    for (const auto& r : GameSounds::All()) EXPECT_TRUE(ClipLibrary::Knows(r.name)) << r.name;
}

TEST_F(GameSoundsTest, RegisteringAgainChangesNothing) {
    // SetUp has already registered once, so this count is the full one.
    const size_t before = ClipRecipes::All().size();
    GameSounds::Register();
    EXPECT_EQ(ClipRecipes::All().size(), before);
}

TEST_F(GameSoundsTest, MusicIsStereoEffectsMono) {
    ClipLibrary lib;
    EXPECT_EQ(lib.Get("BossBGM")->Channels(), 2);
    EXPECT_EQ(lib.Get("Punch")->Channels(), 1);
}

// Every recipe makes a sounding clip of a length that fits its use: effects
// short and mono, music loops long and stereo.
TEST_F(GameSoundsTest, EveryRecipeMakesSoundOfASensibleLength) {
    for (const auto& r : GameSounds::All()) {
        ASSERT_TRUE(r.make) << r.name;
        auto samples = r.make();
        ASSERT_EQ(samples.size() % size_t(r.channels), 0u) << r.name;
        // Samples of both channels share one buffer, so dividing by the channel count comes first:
        // a stereo buffer of 20 times the sample rate lasts 10 seconds.
        double seconds = double(samples.size()) / r.channels / Synth::kSampleRate;
        EXPECT_EQ(r.channels, r.music ? 2 : 1) << r.name;
        if (r.music) {
            EXPECT_GE(seconds, 8.0) << r.name;
            EXPECT_LE(seconds, 40.0) << r.name;
        } else {
            EXPECT_GE(seconds, 0.03) << r.name;
            EXPECT_LE(seconds, 3.0) << r.name;
        }
        // The length written beside an effect is the length it makes: a
        // clip on its way answers with it.
        if (!r.music) {
            // Sample count and frame count agree here because effects have one channel.
            EXPECT_EQ(r.frames, samples.size()) << r.name << ": the recipe makes " << samples.size();
        }
        float peak = Synth::Peak(samples);
        EXPECT_GT(peak, 0.5f) << r.name;
        EXPECT_LE(peak, 0.95f) << r.name;
    }
}
