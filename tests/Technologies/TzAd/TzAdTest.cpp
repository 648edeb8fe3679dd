// The ad plugin over the desktop stand-in of the ad network, scripted by the
// "ads.*" settings, in a world stepped on the fixed clock.
#include "Technologies/TzAd/TzAd.h"

#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "platform/Log.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/storage/Settings.h"
#include "support/TechFixture.h"

#include <gtest/gtest.h>

namespace {

class TzAdTest : public testsupport::TechFixture {
protected:
    void SetUp() override {
        TechFixture::SetUp();
        eng::AdSdk::Reset();
        eng::RewardBasedVideoAd::ResetInstance();
        eng::Settings& s = eng::Settings::Current();
        s.Set("ads.loadDelayMs", 100);
        s.Set("ads.videoSeconds", 1);
        s.Set("ads.closeSeconds", 0.5);
        StartHost();
        ad = TechMgr::Ad();
    }
    void TearDown() override {
        eng::Settings::Current() = saved;
        TechFixture::TearDown();
        eng::AdSdk::Reset();
        eng::RewardBasedVideoAd::ResetInstance();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    void SwitchAdsRemotely(bool on) {
        RemoteConfig c = TechMgr::Remote()->Config();
        c.EnableTzAdAndroid = on;
        TechMgr::Remote()->SetConfig(c);
    }

    eng::Settings saved = eng::Settings::Current();
    TzAd* ad = nullptr;
};

TEST_F(TzAdTest, InitMakesAHiddenBannerAndSendsRatingMAOnEveryFormat) {
    ASSERT_TRUE(ad->IsInit());
    ASSERT_TRUE(ad->bannerView);
    EXPECT_FALSE(ad->bannerView->IsShown());
    EXPECT_EQ(ad->max_ad_content_ratingString, "MA");
    EXPECT_EQ(ad->bannerView->AdUnitId(), TzKey::TzAdAndroidAdmobBannerID);

    ad->LoadBanner();
    ad->LoadInterstitial();
    ad->SetAdsContentRating("PG");
    ad->LoadVideo();
    EXPECT_EQ(ad->bannerView->LastRequest().Extra("max_ad_content_rating"), "MA");
    EXPECT_EQ(ad->interstitial->LastRequest().Extra("max_ad_content_rating"), "MA");
    EXPECT_EQ(ad->videoAd->LastRequest().Extra("max_ad_content_rating"), "PG");
    EXPECT_EQ(ad->videoAd->AdUnitId(), TzKey::TzAdAndroidAdmobVideoID);
    Seconds(0.3f);
    EXPECT_TRUE(ad->HasInterstitial());
    EXPECT_TRUE(ad->HasVideo());
}

TEST_F(TzAdTest, SwitchesOffLeaveBannerAndInterstitialDeadButVideosWork) {
    TzKey::EnableAllTech = false;
    ad->LoadBanner();
    ad->LoadInterstitial();
    EXPECT_EQ(ad->bannerView->LoadCount(), 0);
    EXPECT_FALSE(ad->interstitial);
    EXPECT_FALSE(ad->HasInterstitial());

    int rewards = 0;
    ad->OnVideoRewarded.Add(this, [&](std::string, double) { ++rewards; });
    ad->LoadVideo();
    Seconds(0.3f);
    ASSERT_TRUE(ad->HasVideo());
    ad->ShowVideo();
    Seconds(2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(TzAdTest, ADownloadedConfigurationSwitchesBannerAndInterstitialLive) {
    SwitchAdsRemotely(false);
    ad->LoadInterstitial();
    EXPECT_FALSE(ad->interstitial) << "the switch is read at each call";
    ad->ShowBanner();
    EXPECT_FALSE(ad->bannerView->IsShown());

    SwitchAdsRemotely(true);
    ad->LoadInterstitial();
    Seconds(0.3f);
    ASSERT_TRUE(ad->HasInterstitial());
    SwitchAdsRemotely(false);
    EXPECT_TRUE(ad->HasInterstitial()) << "the has test tests no switch";
    ad->ShowInterstitial();
    EXPECT_FALSE(ad->interstitial->IsShowing());
}

TEST_F(TzAdTest, EventsOfAReplacedInterstitialAreDropped) {
    int loaded = 0, closed = 0;
    ad->OnInterstitialLoaded.Add(this, [&] { ++loaded; });
    ad->OnInterstitialClosed.Add(this, [&] { ++closed; });
    ad->LoadInterstitial();
    Frames(2);
    std::shared_ptr<eng::InterstitialAd> first = ad->interstitial;
    eng::Settings::Current().Set("ads.interstitial.loadDelayMs", 400);
    ad->LoadInterstitial();
    EXPECT_TRUE(first->IsDestroyed());
    Seconds(0.2f); // the first load reports now
    EXPECT_EQ(first->LoadCount(), 1);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad->HasInterstitial()) << "false until the new one loads";
    Seconds(0.4f);
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(ad->HasInterstitial());

    ad->ShowInterstitial();
    Seconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad->HasInterstitial()) << "a shown interstitial is used up";
}

TEST_F(TzAdTest, TheRewardArrivesAtTheEndOfTheFrameOfTheEvent) {
    std::vector<std::string> order;
    ad->OnVideoRewarded.Add(this, [&](std::string type, double amount) {
        order.push_back("reward " + type + " " + std::to_string(static_cast<int>(amount)));
    });
    ad->LoadVideo();
    Seconds(0.3f);
    ad->ShowVideo();
    // Step frame by frame; the SDK's event comes in the frame step, the reward at its end.
    bool sawEventFrame = false;
    ad->videoAd->OnAdRewarded.Add([&](eng::AdObject&, const eng::AdReward&) {
        sawEventFrame = true;
        order.push_back("sdk event");
    });
    for (int i = 0; i < 120 && order.size() < 2; ++i) Frames(1);
    ASSERT_TRUE(sawEventFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"sdk event", "reward coins 1"}));
}

TEST_F(TzAdTest, AHandlerRemovedBeforeTheEndOfTheFrameIsNotCalled) {
    int rewards = 0;
    ad->OnVideoRewarded.Add(this, [&](std::string, double) { ++rewards; });
    ad->LoadVideo();
    Seconds(0.3f);
    ad->ShowVideo();
    ad->videoAd->OnAdRewarded.Add([&](eng::AdObject&, const eng::AdReward&) { ad->OnVideoRewarded.Remove(this); });
    Seconds(2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(TzAdTest, OneRewardPerShownVideoWhateverTheAdapterReports) {
    struct Row {
        const char* name;
        const char* adapter;
        int rewardEvents;
        bool closedHandler;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"plain adapter", "com.google.ads.mediation.admob.AdMobAdapter", 1, true, {"coins"}},
        {"adapter reports twice", "com.google.ads.mediation.admob.AdMobAdapter", 2, true, {"coins"}},
        {"audience network, no reward event", "com.google.ads.mediation.facebook.FacebookAdapter", 0, true,
         {"FB_Coin"}},
        {"audience network and its reward event", "com.google.ads.mediation.facebook.FacebookAdapter", 1, true,
         {"coins"}},
        {"audience network without a closed handler", "com.google.ads.mediation.facebook.FacebookAdapter", 0, false,
         {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        eng::Settings::Current().Set("ads.adapterClassName", r.adapter);
        eng::Settings::Current().Set("ads.rewardEvents", r.rewardEvents);
        std::vector<std::string> got;
        ad->OnVideoRewarded.Add(this, [&](std::string type, double) { got.push_back(type); });
        if (r.closedHandler) ad->OnVideoClosed.Add(this, [] {});
        for (int show = 0; show < 2; ++show) {
            got.clear();
            ad->LoadVideo();
            Seconds(0.3f);
            ASSERT_TRUE(ad->HasVideo());
            ad->ShowVideo();
            Seconds(2.5f);
            EXPECT_FALSE(ad->videoAd->IsShowing());
            EXPECT_EQ(got, r.expected) << "show " << show;
        }
        ad->OnVideoRewarded.Remove(this);
        ad->OnVideoClosed.Remove(this);
    }
}

TEST_F(TzAdTest, FailuresReachTheFailureCallbacksWithTheMessage) {
    eng::Settings::Current().Set("ads.video.fill", false);
    eng::Settings::Current().Set("ads.interstitial.failLoad", true);
    std::vector<std::string> failures;
    ad->OnVideoFailedToLoad.Add(this, [&](std::string m) { failures.push_back("video " + m); });
    ad->OnInterstitialFailedToLoad.Add(this, [&](std::string m) { failures.push_back("interstitial " + m); });
    ad->LoadInterstitial();
    ad->LoadVideo();
    Seconds(0.3f);
    EXPECT_EQ(failures, (std::vector<std::string>{"interstitial Network Error", "video No fill"}));
    EXPECT_FALSE(ad->HasVideo());
    ad->ShowVideo();
    Frames(2);
    EXPECT_FALSE(ad->videoAd->IsShowing());
}

TEST_F(TzAdTest, HasVideoBeforeAnyLoadLogsVideoNull) {
    eng::LogCapture log;
    EXPECT_FALSE(ad->HasVideo());
    EXPECT_FALSE(ad->HasVideo());
    int lines = 0;
    for (const std::string& l : log.Lines()) lines += l.find("Video = null") != std::string::npos;
    EXPECT_EQ(lines, 2);
}

TEST_F(TzAdTest, AnEmptyBannerIdLeavesNoBannerView) {
    ad->BannerAdUnitId("");
    ad->TzAdBannerUnitId.clear();
    ad->Init();
    EXPECT_FALSE(ad->bannerView);
    ad->LoadBanner();
    ad->ShowBanner();
    ad->HideBanner();
}

TEST_F(TzAdTest, TheLogButtonNeverAttachesAHandlerTwice) {
    TzBackdoor* b = TechMgr::Backdoor();
    b->BuildPanel();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(b->Press("[ TzAd ]", "Enable/Disable Logs"));
    EXPECT_TRUE(ad->LogEnabled());
    EXPECT_EQ(ad->OnVideoRewarded.Count(), 1u);
    EXPECT_EQ(ad->OnBannerFailedToLoad.Count(), 1u);
    ASSERT_TRUE(b->Press("[ TzAd ]", "Enable/Disable Logs"));
    EXPECT_EQ(ad->OnVideoRewarded.Count(), 0u);
    EXPECT_EQ(b->Status(), "AdMgr Log Enabled = False");
}

} // namespace
