// The ad stand-in's clock: game time, oldest first, never inside the call.
#include "platform/ads/AdSdk.h"

#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <vector>

using namespace eng;

TEST(AdSdk, CallsRunOnGameTimeInOrderAndNeverInsideTheirOwnTick) {
    AdSdk::Reset();
    std::vector<int> ran;
    AdSdk::After(0.2f, [&] { ran.push_back(2); });
    AdSdk::After(0.1f, [&] { ran.push_back(1); });
    AdSdk::After(0, [&] {
        ran.push_back(0);
        AdSdk::After(0, [&] { ran.push_back(9); });
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside After";
    // A tick of 0.1 s makes the calls due at 0 and 0.1 s run in due order, though the 0 s one was
    // queued last.
    AdSdk::Tick(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1})) << "a call queued by a call waits for the next tick";
    AdSdk::Tick(0.1f);
    // The 9 fell due during the first tick and the 2 at 0.2 s, so 9 goes first.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 9, 2}));
    EXPECT_EQ(AdSdk::Pending(), 0u);
}

TEST(AdSdk, TheWorldDrivesItsClockThroughAHiddenObject) {
    AdSdk::Reset();
    World world;
    int ran = 0;
    AdSdk::After(0.05f, [&] { ++ran; });
    ASSERT_NE(world.Find("/~AdSdk"), nullptr);
    // Five steps make about 0.083 s, enough for the 0.05 s delay.
    for (int i = 0; i < 5; ++i) world.Step(1.f / 60.f);
    EXPECT_EQ(ran, 1);
    AdSdk::After(0, [&] { ++ran; });
    world.Step(1.f / 60.f);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(world.Roots().size(), 1u) << "one driver, however many calls";
    // Queued calls hold references to locals, so none may outlive the test.
    AdSdk::Reset();
}
