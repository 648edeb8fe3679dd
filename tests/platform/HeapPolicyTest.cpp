#include "platform/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {
namespace {

#if defined(__GLIBC__)
// A block the size of a raster gets a mapping of its own, given back when
// freed, even after a bigger one was freed (which otherwise lifts glibc's
// threshold, so blocks of this size would land in the heap from then on).
TEST(HeapPolicy, BigBlocksAreMappedAndGivenBackWhenFreed) {
    HeapPolicy::Configure();
    if (!HeapPolicy::Configured()) GTEST_SKIP() << "not glibc's allocator (a sanitizer build)";
    void* big = std::malloc(8u << 20);
    std::memset(big, 1, 8u << 20);
    std::free(big);
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    const std::size_t heapBefore = mallinfo2().uordblks;
    const std::size_t size = 3u << 20; // a 1024x768 raster
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, size);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + size) << "in a mapping of its own";
    EXPECT_LT(mallinfo2().uordblks, heapBefore + HeapPolicy::kMmapThreshold) << "not in the heap";
    std::free(block);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "given back at once";

    void* small = std::malloc(HeapPolicy::kMmapThreshold / 2);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "small blocks stay in the heap";
    std::free(small);
}
#endif

TEST(HeapPolicy, TrimsOnlyWhenAskedAndOncePerAsk) {
    HeapPolicy::TrimIfAsked();
    const int before = HeapPolicy::TrimCount();
    EXPECT_FALSE(HeapPolicy::TrimIfAsked());
    HeapPolicy::TrimSoon();
    HeapPolicy::TrimSoon();
    EXPECT_TRUE(HeapPolicy::TrimIfAsked());
    EXPECT_FALSE(HeapPolicy::TrimIfAsked());
    EXPECT_EQ(HeapPolicy::TrimCount(), before + 1);
}

} // namespace
} // namespace eng
