/*
 * Checks how a ClipLibrary turns registered recipes into clips: made on first request, kept by
 * name, and shared with whoever asked. The same recipes go through a library that makes clips on
 * the spot, one that uses a worker, and one told to make no samples, and the results are compared.
 * The fixture registers the test recipes before each test, since every library looks its names up
 * in that one shared table.
 */
#include "platform/audio/ClipLibrary.h"

#include "TestClips.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { test::RegisterTestClips(); }
};

TEST_F(ClipLibraryTest, MakesOnFirstUseAndKeeps) {
    ClipLibrary lib;
    EXPECT_FALSE(lib.IsCached("TestBlip"));
    auto a = lib.Get("TestBlip");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "TestBlip");
    EXPECT_GT(a->Peak(), 0.5f);
    EXPECT_TRUE(lib.IsCached("TestBlip"));
    EXPECT_EQ(lib.Get("TestBlip"), a);
}

TEST_F(ClipLibraryTest, ClearDropsClipsButHoldersKeepTheirs) {
    ClipLibrary lib;
    auto a = lib.Get("TestChirp");
    lib.Clear();
    EXPECT_FALSE(lib.IsCached("TestChirp"));
    auto b = lib.Get("TestChirp");
    // The first clip is still held here, so the new one cannot reuse its address and the
    // comparison shows that a second clip was made.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Samples(), b->Samples());  // the same recipe makes the same samples
}

TEST_F(ClipLibraryTest, UnknownNameGivesShortSilenceAndOneWarning) {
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
    // Adds one for each line that names the clip; the second Get must find the kept silence and
    // not warn again.
    for (const auto& line : log.Lines()) warnings += line.find("NoSuchClip") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(ClipLibrary::Knows("NoSuchClip"));
    EXPECT_TRUE(ClipLibrary::Knows("TestLoop"));
}

TEST_F(ClipLibraryTest, NamesListsEveryRecipeInTheOrderRegistered) {
    auto names = ClipLibrary::Names();
    // The table is shared by the whole process and other tests register recipes too, so only names
    // starting with "Test" are compared.
    std::vector<std::string> ours;
    for (const auto& n : names) {
        EXPECT_TRUE(ClipLibrary::Knows(n)) << n;
        if (n.starts_with("Test")) ours.push_back(n);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"TestBlip", "TestChirp", "TestLoop"}));
}

TEST_F(ClipLibraryTest, MusicIsStereoEffectsMono) {
    ClipLibrary lib;
    EXPECT_EQ(lib.Get("TestLoop")->Channels(), 2);
    EXPECT_EQ(lib.Get("TestBlip")->Channels(), 1);
}

TEST_F(ClipLibraryTest, AWorkerMakesTheSameSamplesWithoutHoldingUpGet) {
    ClipLibrary inline_, worker({.worker = true});
    // TestLoop is left out on purpose of this list, so the loop below covers both clips fetched
    // ahead and one first made by Get.
    worker.Prefetch({"TestBlip", "NoSuchClip", "TestChirp"});
    EXPECT_TRUE(worker.IsCached("TestBlip"));
    EXPECT_FALSE(worker.IsCached("NoSuchClip"));  // unknown names are not fetched ahead
    for (const char* name : {"TestBlip", "TestChirp", "TestLoop"}) {
        auto made = inline_.Get(name);
        auto baked = worker.Get(name);
        EXPECT_EQ(worker.Get(name), baked) << name;
        EXPECT_EQ(baked->Channels(), made->Channels()) << name;
        EXPECT_EQ(baked->Frames(), made->Frames()) << name;
        EXPECT_EQ(baked->Samples(), made->Samples()) << name;
        // Asked after Samples(), which has handed over the full buffer by then; asked earlier, the
        // answer would depend on how far the worker had got.
        EXPECT_TRUE(baked->Ready()) << name;
    }
}

TEST_F(ClipLibraryTest, MusicKnowsItsLengthBeforeItsSamples) {
    // The first library makes samples on its worker; the second leaves out those of music and
    // keeps only the length.
    ClipLibrary worker({.worker = true}), silent({.worker = true, .samples = false});
    auto pending = worker.Get("TestLoop");
    auto length = silent.Get("TestLoop");
    const size_t frames = pending->Frames();  // answered from the recipe, not by waiting
    EXPECT_TRUE(length->Ready());
    EXPECT_TRUE(length->Samples().empty());
    EXPECT_EQ(length->Frames(), frames);
    EXPECT_EQ(length->Channels(), 2);
    // A frame holds one sample per channel, so stereo music has twice as many samples as frames,
    // while the mono effect below has equally many.
    EXPECT_EQ(pending->Samples().size(), frames * 2);
    // Effects are still made on a silent device, and know their lengths before their samples too.
    auto effect = silent.Get("TestBlip");
    EXPECT_EQ(effect->Frames(), ClipRecipes::Find("TestBlip")->frames);
    EXPECT_GT(effect->Peak(), 0.5f);
    EXPECT_EQ(effect->Samples().size(), effect->Frames());
}

TEST_F(ClipLibraryTest, ChangingHowClipsAreMadeDropsTheKeptOnes) {
    ClipLibrary lib;
    auto a = lib.Get("TestBlip");
    // These are the options the library already has, so nothing is dropped; only a real change, as
    // in the next call, empties it.
    lib.Use({});
    EXPECT_TRUE(lib.IsCached("TestBlip"));
    lib.Use({.worker = true, .samples = false});
    EXPECT_FALSE(lib.IsCached("TestBlip"));
    // The old clip outlives the drop because it is held here, and an effect has the same samples
    // whichever way it is made.
    EXPECT_EQ(lib.Get("TestBlip")->Samples(), a->Samples());
}

} // namespace
} // namespace eng
