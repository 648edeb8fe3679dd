/*
 * Checks a cache that makes clips by name on first use and then hands out the same shared object.
 * The options choose whether a worker bakes the samples and whether music gets samples at all;
 * neither may change names, lengths or effect samples. Several tests compare a library with a
 * worker against a plain one, or two objects by pointer, to tell a kept clip from one made again.
 */
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipRecipes.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

namespace eng {

TEST(ClipLibrary, MakesOnFirstUseAndKeeps) {
    ClipLibrary lib;
    EXPECT_FALSE(lib.IsCached("Tick"));
    auto a = lib.Get("Tick");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Tick");
    EXPECT_GT(a->Peak(), 0.5f);
    EXPECT_TRUE(lib.IsCached("Tick"));
    EXPECT_EQ(lib.Get("Tick"), a);
}

TEST(ClipLibrary, ClearDropsClipsButHoldersKeepTheirs) {
    ClipLibrary lib;
    auto a = lib.Get("Ice3");
    lib.Clear();
    EXPECT_FALSE(lib.IsCached("Ice3"));
    auto b = lib.Get("Ice3");
    // The old clip is still held here, so its address cannot be reused and unequal pointers do
    // mean a new object.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Samples(), b->Samples());  // the same recipe makes the same samples
}

TEST(ClipLibrary, UnknownNameGivesShortSilenceAndOneWarning) {
    LogCapture log;
    ClipLibrary lib;
    auto a = lib.Get("NoSuchClip");
    auto b = lib.Get("NoSuchClip");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->Name(), "NoSuchClip");
    EXPECT_NEAR(a->Length(), ClipLibrary::kSilentSeconds, 1e-3);
    EXPECT_EQ(a->Peak(), 0.0f);
    int warnings = 0;
    for (const auto& line : log.Lines()) warnings += line.find("NoSuchClip") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(ClipLibrary::Knows("NoSuchClip"));
    EXPECT_TRUE(ClipLibrary::Knows("MapBGM"));
}

TEST(ClipLibrary, NamesListsEveryRecipeEffectsFirst) {
    auto names = ClipLibrary::Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "ButtonClick");
    EXPECT_EQ(names.back(), "BGM_Map9");
    for (const auto& n : names) EXPECT_TRUE(ClipLibrary::Knows(n)) << n;
}

TEST(ClipLibrary, MusicIsStereoEffectsMono) {
    ClipLibrary lib;
    EXPECT_EQ(lib.Get("BossBGM")->Channels(), 2);
    EXPECT_EQ(lib.Get("Punch")->Channels(), 1);
}

} // namespace eng

namespace eng {

TEST(ClipLibrary, AWorkerMakesTheSameSamplesWithoutHoldingUpGet) {
    ClipLibrary inline_, worker({.worker = true});
    worker.Prefetch({"Pass", "NoSuchClip", "Tick"});
    EXPECT_TRUE(worker.IsCached("Pass"));
    EXPECT_FALSE(worker.IsCached("NoSuchClip"));  // unknown names are not fetched ahead
    for (const char* name : {"Pass", "Tick", "BossBGM"}) {
        auto made = inline_.Get(name);
        auto baked = worker.Get(name);
        // A second Get returns the same object, so a clip is not queued twice.
        EXPECT_EQ(worker.Get(name), baked) << name;
        EXPECT_EQ(baked->Channels(), made->Channels()) << name;
        EXPECT_EQ(baked->Frames(), made->Frames()) << name;
        EXPECT_EQ(baked->Samples(), made->Samples()) << name;
        // Asked last on purpose: reading Samples() above needs the finished data, so the clip must
        // be ready by now.
        EXPECT_TRUE(baked->Ready()) << name;
    }
}

TEST(ClipLibrary, MusicKnowsItsLengthBeforeItsSamples) {
    // With samples off, music keeps its length and channel count but holds no samples, and counts
    // as ready at once.
    ClipLibrary worker({.worker = true}), silent({.worker = true, .samples = false});
    auto pending = worker.Get("LevelBGM");
    auto length = silent.Get("LevelBGM");
    // Read before Samples(), which would wait for the bake and hide whether the length was known
    // ahead.
    const size_t frames = pending->Frames();  // answered from the recipe, not by waiting
    EXPECT_TRUE(length->Ready());
    EXPECT_TRUE(length->Samples().empty());
    EXPECT_EQ(length->Frames(), frames);
    EXPECT_EQ(length->Channels(), 2);
    // Stereo samples are interleaved, two to a frame.
    EXPECT_EQ(pending->Samples().size(), frames * 2);
    // Effects are still made on a silent device, and know their lengths before their samples too.
    auto effect = silent.Get("Pass");
    EXPECT_EQ(effect->Frames(), ClipRecipes::Find("Pass")->frames);
    EXPECT_GT(effect->Peak(), 0.5f);
    EXPECT_EQ(effect->Samples().size(), effect->Frames());
}

TEST(ClipLibrary, ChangingHowClipsAreMadeDropsTheKeptOnes) {
    ClipLibrary lib;
    auto a = lib.Get("Tick");
    // Default options are what the library already has, so nothing is dropped; clearing here would
    // throw away good clips.
    lib.Use({});
    EXPECT_TRUE(lib.IsCached("Tick"));
    lib.Use({.worker = true, .samples = false});
    EXPECT_FALSE(lib.IsCached("Tick"));
    // Tick is an effect, so it gets its samples even with samples off, and the worker must make
    // the same ones as before.
    EXPECT_EQ(lib.Get("Tick")->Samples(), a->Samples());
}

} // namespace eng
