#include "platform/audio/ClipLibrary.h"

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
