/*
 * Renders synthesised effects and judges them by measured numbers instead of by ear. Measure cuts
 * a clip into four equal time slices and gives each a crossing rate and a loudness, and the table
 * test compares slices to tell ringing, gliding and held sounds apart. The remaining tests check
 * the ice variants against each other and the last sample of some clips.
 */
#include "core/sounds/EffectRecipes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using eng::Synth;

namespace {

struct Quarters {
    double pitch[4];  // upward zero crossings per second: brightness / pitch
    double level[4];  // RMS
};

// Needs at least four samples, because the slice length is a divisor. Up to three samples left
// over at the end are not measured.
Quarters Measure(const Synth::Buffer& b) {
    Quarters q{};
    size_t n = b.size() / 4;
    for (int k = 0; k < 4; ++k) {
        size_t from = n * size_t(k), to = n * size_t(k + 1);
        int cross = 0;
        double sum = 0;
        for (size_t i = from; i < to; ++i) {
            // Starting after the slice's first sample keeps b[i - 1] inside the slice, and inside
            // the buffer when i is 0. Zero counts as positive, so silence has no crossings.
            if (i > from && b[i - 1] < 0 && b[i] >= 0) ++cross;
            sum += double(b[i]) * b[i];
        }
        // Crossings divided by the slice's duration: 250 in a quarter of a second gives 1000 per
        // second.
        q.pitch[k] = cross * double(Synth::kSampleRate) / double(to - from);
        q.level[k] = std::sqrt(sum / double(to - from));
    }
    return q;
}

// Rings and Sustains are decided by level, Rises and Falls by pitch.
enum class Shape { Rings, Rises, Falls, Sustains };

struct Row {
    const char* name;
    std::function<Synth::Buffer()> make;
    double minPitch, maxPitch;  // crossings per second over the first quarter
    Shape shape;
};

} // namespace

// What makes each effect sound like its name, in numbers: how bright its
// start is, and whether it rings away, glides up or down, or holds.
TEST(EffectRecipes, EachEffectHasItsCharacter) {
    const Row rows[] = {
        {"ButtonClick", EffectRecipes::ButtonClick, 800, 3000, Shape::Rings},
        {"Tick", EffectRecipes::Tick, 1500, 3000, Shape::Rings},
        {"Ding", EffectRecipes::Ding, 900, 1400, Shape::Rings},
        {"TouchFloor", EffectRecipes::TouchFloor, 60, 400, Shape::Rings},
        {"Punch", EffectRecipes::Punch, 60, 900, Shape::Rings},
        {"Explosion", EffectRecipes::Explosion, 100, 4000, Shape::Rings},
        {"Fail", EffectRecipes::Fail, 120, 300, Shape::Falls},
        {"Balloon", EffectRecipes::Balloon, 400, 1000, Shape::Rises},
        {"RocketReady", EffectRecipes::RocketReady, 80, 600, Shape::Rises},
        {"Rocket", EffectRecipes::Rocket, 300, 2000, Shape::Rises},
        {"Revive", EffectRecipes::Revive, 400, 1500, Shape::Rises},
        {"Score", EffectRecipes::Score, 900, 1500, Shape::Rises},
        {"Liqueur", EffectRecipes::Liqueur, 500, 6000, Shape::Sustains},
        {"Pass", EffectRecipes::Pass, 200, 1000, Shape::Sustains},
        {"Shoot", EffectRecipes::Shoot, 1500, 9000, Shape::Sustains},
    };
    for (const Row& r : rows) {
        Quarters q = Measure(r.make());
        EXPECT_GE(q.pitch[0], r.minPitch) << r.name;
        EXPECT_LE(q.pitch[0], r.maxPitch) << r.name;
        switch (r.shape) {
        case Shape::Rings:
            EXPECT_LT(q.level[3], 0.15 * q.level[0]) << r.name << " should ring away";
            break;
        case Shape::Rises:
            // A start of 500 crossings per second must end above 600.
            EXPECT_GT(q.pitch[3], 1.2 * q.pitch[0]) << r.name << " should glide up";
            break;
        case Shape::Falls:
            EXPECT_LT(q.pitch[3], 0.9 * q.pitch[0]) << r.name << " should fall";
            break;
        case Shape::Sustains:
            // Compares the second quarter, not the last, so a held sound may still fade out at its
            // end.
            EXPECT_GT(q.level[1], 0.4 * q.level[0]) << r.name << " should hold";
            break;
        }
    }
}

TEST(EffectRecipes, IceClinksAreBrightShortAndDistinct) {
    std::vector<Synth::Buffer> clinks;
    for (int i = 0; i < EffectRecipes::kIceCount; ++i) {
        auto b = EffectRecipes::Ice(i);
        Quarters q = Measure(b);
        EXPECT_GT(q.pitch[1], 1500) << i;
        EXPECT_LT(q.level[3], 0.1 * q.level[0]) << i;
        EXPECT_LT(double(b.size()) / Synth::kSampleRate, 0.8) << i;
        // Each new clink is compared with all earlier ones, so every pair is checked once.
        for (size_t j = 0; j < clinks.size(); ++j) EXPECT_NE(b, clinks[j]) << i << " sounds like " << j;
        clinks.push_back(b);
    }
}

TEST(EffectRecipes, IceVariantWrapsAround) {
    EXPECT_EQ(EffectRecipes::Ice(7), EffectRecipes::Ice(0));
    // A plain C++ remainder of -1 stays negative, so counting back from 0 to the last variant is
    // tested separately.
    EXPECT_EQ(EffectRecipes::Ice(-1), EffectRecipes::Ice(6));
}

TEST(EffectRecipes, ClipsEndWithoutAClick) {
    for (auto make : {EffectRecipes::Punch, EffectRecipes::Shoot, EffectRecipes::Liqueur, EffectRecipes::Snap}) {
        auto b = make();
        ASSERT_FALSE(b.empty());
        // A clip ending well away from zero would jump to silence, which is heard as a click.
        EXPECT_LT(std::fabs(b.back()), 1e-3f);
    }
}
