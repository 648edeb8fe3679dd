// The shared rewarded video of the stand-in: countdown, reward, close, and
// the placeholder page it draws.
#include "platform/ads/RewardBasedVideoAd.h"

#include "platform/ads/AdSdk.h"
#include "platform/scene/World.h"
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Gives each test short ad times, a world to drive the clock and an ordered list of the events the
// shared video raised.
struct VideoFixture : ::testing::Test {
    // Copied before SetUp changes anything, so TearDown can put the global settings back.
    Settings saved = Settings::Current();
    World world;
    std::vector<std::string> events;

    void SetUp() override {
        AdSdk::Reset();
        RewardBasedVideoAd::ResetInstance();
        Settings::Current().Set("ads.loadDelayMs", 100);
        Settings::Current().Set("ads.videoSeconds", 2);
        Settings::Current().Set("ads.closeSeconds", 0.5);
        RewardBasedVideoAd& v = RewardBasedVideoAd::Instance();
        // The handlers capture this fixture, so TearDown must reset the shared video before the
        // fixture goes away.
        v.OnAdLoaded.Add([this](AdObject&) { events.push_back("loaded"); });
        v.OnAdOpening.Add([this](AdObject&) { events.push_back("opening"); });
        v.OnAdClosed.Add([this](AdObject&) { events.push_back("closed"); });
        v.OnAdRewarded.Add([this](AdObject&, const AdReward& r) { events.push_back("rewarded " + r.type); });
    }
    void TearDown() override {
        Settings::Current() = saved;
        AdSdk::Reset();
        RewardBasedVideoAd::ResetInstance();
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s becomes 6 steps and 0.2 s becomes 12.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) world.Step(1.f / 60.f);
    }
    RewardBasedVideoAd& Loaded() {
        RewardBasedVideoAd& v = RewardBasedVideoAd::Instance();
        v.LoadAd(AdRequest().AddExtra("max_ad_content_rating", "MA"), "unit-1");
        // Longer than the 100 ms load delay, so the video is ready on return.
        Seconds(0.2f);
        return v;
    }
};

TEST_F(VideoFixture, ACountdownThenTheRewardThenItClosesItselfHeadless) {
    RewardBasedVideoAd& v = Loaded();
    ASSERT_TRUE(v.IsLoaded());
    EXPECT_EQ(v.MediationAdapterClassName(), "com.google.ads.mediation.admob.AdMobAdapter");
    v.Show();
    EXPECT_FALSE(v.IsLoaded()) << "a shown video is used up";
    Seconds(0.1f);
    ASSERT_NE(world.Find("/AdPlaceholder/Countdown"), nullptr);
    EXPECT_FALSE(world.Find("/AdPlaceholder/Close")->activeSelf());
    EXPECT_NEAR(v.CountdownLeft(), 1.9, 0.05);
    // With the 0.1 s before, 1.6 s of the 2 s have run, so no reward is due.
    Seconds(1.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    // At 2.2 s the countdown is over, but the 0.5 s until closing is not.
    Seconds(0.6f);
    EXPECT_EQ(events.back(), "rewarded coins");
    EXPECT_TRUE(world.Find("/AdPlaceholder/Close")->activeSelf()) << "the close button replaces the ring";
    // 2.8 s lies past the close at about 2.5 s; nobody pressed the button.
    Seconds(0.6f);
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(world.Find("/AdPlaceholder"), nullptr);
}

TEST_F(VideoFixture, ClosedBeforeTheCountdownEndsItGivesNoReward) {
    RewardBasedVideoAd& v = Loaded();
    v.Show();
    Seconds(0.5f);
    v.Close();
    // Runs well past the 2 s countdown, so a reward still pending after Close would show up in the
    // list.
    Seconds(3);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(VideoFixture, ShowBeforeLoadDoesNothingAndFailuresAreScripted) {
    RewardBasedVideoAd& v = RewardBasedVideoAd::Instance();
    v.Show();
    Seconds(0.2f);
    EXPECT_TRUE(events.empty());
    std::string failure;
    v.OnAdFailedToLoad.Add([&](AdObject&, const std::string& m) { failure = m; });
    // With fill off, LoadAd ends in the failure handler, which gets the configured message.
    Settings::Current().Set("ads.fill", false);
    Settings::Current().Set("ads.failMessage", "No ad to show");
    v.LoadAd(AdRequest(), "unit-1");
    Seconds(0.2f);
    EXPECT_EQ(failure, "No ad to show");
    EXPECT_FALSE(v.IsLoaded());
}

} // namespace
