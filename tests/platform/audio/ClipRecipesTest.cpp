#include "platform/audio/ClipRecipes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace eng {

TEST(ClipRecipes, CoverEveryClipTheGamePlays) {
    std::vector<std::string> wanted = {
        "MapBGM", "BossBGM", "LevelBGM", "Pass", "Punch", "Score", "Shoot", "Fail", "TouchFloor",
        "Liqueur", "Ding", "BubbleBreak", "Rocket", "RocketReady", "Balloon", "Revive", "Tick", "Snap",
        "ButtonClick", "SFX_click", "SFX_explosion"};
    for (int i = 0; i < 7; ++i) wanted.push_back("Ice" + std::to_string(i));
    for (int m = 1; m <= 9; ++m) wanted.push_back("BGM_Map" + std::to_string(m));
    for (const auto& name : wanted) EXPECT_NE(ClipRecipes::Find(name), nullptr) << name;
    EXPECT_EQ(ClipRecipes::Find("mapbgm"), nullptr);
    EXPECT_EQ(ClipRecipes::Find(""), nullptr);
}

TEST(ClipRecipes, NamesAreUnique) {
    std::set<std::string> seen;
    for (const auto& r : ClipRecipes::All()) EXPECT_TRUE(seen.insert(r.name).second) << r.name;
}

// Every recipe makes a sounding clip of a length that fits its use: effects
// short and mono, music loops long and stereo.
TEST(ClipRecipes, EveryRecipeMakesSoundOfASensibleLength) {
    for (const auto& r : ClipRecipes::All()) {
        ASSERT_TRUE(r.make) << r.name;
        auto samples = r.make();
        ASSERT_EQ(samples.size() % size_t(r.channels), 0u) << r.name;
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
            EXPECT_EQ(r.frames, samples.size()) << r.name << ": the recipe makes " << samples.size();
        }
        float peak = Synth::Peak(samples);
        EXPECT_GT(peak, 0.5f) << r.name;
        EXPECT_LE(peak, 0.95f) << r.name;
    }
}

} // namespace eng
