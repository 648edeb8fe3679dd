#include "platform/render/StretchedCopies.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

// Textures without a renderer: only their identity and size matter here.
TexturePtr Fake(int w, int h) { return std::make_shared<Texture>(nullptr, w, h, std::weak_ptr<void>{}); }

TEST(StretchedCopies, FindsACopyBySourceAndSize) {
    StretchedCopies copies(1 << 20);
    // Both sources have the same size, so only their identity can tell them apart.
    TexturePtr a = Fake(64, 64), b = Fake(64, 64), copy = Fake(30, 20);
    copies.Add(*a, copy);
    EXPECT_EQ(copies.Find(*a, 30, 20), copy.get());
    EXPECT_EQ(copies.Find(*a, 30, 21), nullptr) << "another size";
    EXPECT_EQ(copies.Find(*b, 30, 20), nullptr) << "another source of the same size";
    copies.Add(*a, Fake(30, 20));
    EXPECT_EQ(copies.Count(), 1u) << "a copy made again replaces the old one";
    EXPECT_EQ(copies.BytesUsed(), 30u * 20 * 4);
}

// A size is worth a copy once it is drawn in two frames running: a sprite
// whose size is tweened never is.
TEST(StretchedCopies, ASizeSeenInTwoFramesRunningIsSeenAgain) {
    StretchedCopies copies(1 << 20);
    TexturePtr a = Fake(64, 64);
    EXPECT_FALSE(copies.SeenAgain(*a, 30, 20)) << "first frame";
    EXPECT_FALSE(copies.SeenAgain(*a, 30, 20)) << "twice in one frame is still one frame";
    copies.EndFrame();
    EXPECT_TRUE(copies.SeenAgain(*a, 30, 20)) << "the next frame";
    EXPECT_FALSE(copies.SeenAgain(*a, 31, 21)) << "a tweened size";
    copies.EndFrame();
    copies.EndFrame();
    EXPECT_FALSE(copies.SeenAgain(*a, 30, 20)) << "a frame between";
    copies.Clear();
    EXPECT_FALSE(copies.SeenAgain(*a, 30, 20));
}

TEST(StretchedCopies, KeepsWhatTheLastFrameUsedWithinItsBudget) {
    // 800 bytes, exactly two 10x10 copies. So 10x20 just fits, while 10x21 needs 840.
    StretchedCopies copies(10 * 10 * 4 * 2);
    TexturePtr a = Fake(64, 64), b = Fake(64, 64);
    EXPECT_TRUE(copies.Fits(10, 20));
    EXPECT_FALSE(copies.Fits(10, 21));
    copies.Add(*a, Fake(10, 10));
    copies.Add(*b, Fake(10, 10));
    EXPECT_FALSE(copies.Fits(1, 1)) << "the budget is spent";
    copies.EndFrame();  // both were made this frame
    EXPECT_EQ(copies.Count(), 2u);
    // This lookup is also the use that carries the copy through the next EndFrame.
    EXPECT_NE(copies.Find(*a, 10, 10), nullptr);
    copies.EndFrame();  // b went unused
    EXPECT_EQ(copies.Count(), 1u);
    EXPECT_EQ(copies.Find(*b, 10, 10), nullptr);
    EXPECT_TRUE(copies.Fits(10, 10));
    // Nothing has asked for the remaining copy since the last frame ended, so it goes too.
    copies.EndFrame();
    copies.EndFrame();
    EXPECT_EQ(copies.Count(), 0u);
    EXPECT_EQ(copies.BytesUsed(), 0u);
}

} // namespace
} // namespace eng
