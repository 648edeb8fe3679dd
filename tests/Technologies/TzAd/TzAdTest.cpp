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
        // A load is answered after 100 ms, about 6 frames, so the tests' usual wait of 0.3 s (18
        // frames) is well past it.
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
    // Converts to frames at 60 a second, rounded to the nearest: 0.3 s gives 18 frames and 0.03 s
    // gives 2.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Changes one switch in a copy of the current configuration and hands the copy back, so the
    // other remote values stay as they were.
    void SwitchAdsRemotely(bool on) {
        RemoteConfig c = TechMgr::Remote()->Config();
        c.EnableTzAdAndroid = on;
        TechMgr::Remote()->SetConfig(c);
    }

    // Copied when the fixture is constructed, which is before SetUp changes any setting.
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
    // Changed between requests on purpose: the banner and interstitial requests already made keep
    // "MA", and the video request made afterwards carries "PG".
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
    // Switched off after the host has started, so the plugin is initialised and the calls
    // themselves must consult the switch.
    TzKey::EnableAllTech = false;
    ad->LoadBanner();
    ad->LoadInterstitial();
    EXPECT_EQ(ad->bannerView->LoadCount(), 0);
    // With the switch off the request creates no interstitial object at all, so HasInterstitial
    // has to cope with an empty pointer.
    EXPECT_FALSE(ad->interstitial);
    EXPECT_FALSE(ad->HasInterstitial());

    int rewards = 0;
    ad->OnVideoRewarded.Add(this, [&](std::string, double) { ++rewards; });
    ad->LoadVideo();
    Seconds(0.3f);
    ASSERT_TRUE(ad->HasVideo());
    ad->ShowVideo();
    // Long enough for the one-second video and the half second until the page closes.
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
    // Switched off with an interstitial already loaded: HasInterstitial still answers true, but
    // showing it is refused.
    SwitchAdsRemotely(false);
    EXPECT_TRUE(ad->HasInterstitial()) << "the has test tests no switch";
    ad->ShowInterstitial();
    EXPECT_FALSE(ad->interstitial->IsShowing());
}

// A request replaces a loaded interstitial or one that failed; while one is
// loading or on screen it only logs, so the page is never pulled from under
// the player.
TEST_F(TzAdTest, ARequestReplacesOnlyAnInterstitialThatIsNeitherLoadingNorShown) {
    struct Case {
        const char* name;
        bool fail;    ///< the first load fails
        float wait;   ///< seconds before the second request
        bool show;    ///< the first is shown before it
        bool replaced;
    };
    // 0.03 s is 2 frames, about 33 ms, so the 100 ms load is still under way; 0.3 s is 18 frames,
    // by which time it has loaded or failed.
    const Case cases[] = {
        {"while it loads", false, 0.03f, false, false},
        {"while it is on screen", false, 0.3f, true, false},
        {"once it has loaded", false, 0.3f, false, true},
        {"once it has failed", true, 0.3f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Settings::Current().Set("ads.interstitial.failLoad", c.fail);
        // Keeps a shown page from closing by itself before the second request is made.
        eng::Settings::Current().Set("ads.closeSeconds", 30);
        ad->interstitial.reset();
        ad->LoadInterstitial();
        Seconds(c.wait);
        // A shared copy keeps the first advert alive after the plugin lets go of it, so
        // IsDestroyed can still be asked below.
        std::shared_ptr<eng::InterstitialAd> first = ad->interstitial;
        if (c.show) {
            ad->ShowInterstitial();
            ASSERT_TRUE(first->IsShowing());
        }
        // Cleared so that in the failed case the second request can succeed.
        eng::Settings::Current().Set("ads.interstitial.failLoad", false);
        eng::LogCapture log;
        ad->LoadInterstitial();
        EXPECT_EQ(ad->interstitial != first, c.replaced);
        EXPECT_EQ(first->IsDestroyed(), c.replaced);
        bool logged = false;
        // A result of 0 means the line begins with this text, which stops short of naming the
        // state, so it fits both the loading and the shown case.
        for (const std::string& l : log.Lines()) logged |= l.find("[TzAd] LoadInterstitial: an interstitial is") == 0;
        EXPECT_EQ(logged, !c.replaced);
        if (c.replaced) {
            EXPECT_FALSE(ad->HasInterstitial()) << "false until the new one loads";
            Seconds(0.2f);
            EXPECT_TRUE(ad->HasInterstitial());
        }
        // Takes down the page of the on-screen case so that the next case starts with nothing
        // showing.
        if (first->IsShowing()) first->Close();
        Frames(2);
    }
}

// The level flow asks for the next interstitial from its closed handler; the
// pacing may ask again while the page is still up (a window waits for its
// close button). Neither may free the advert that is raising the event.
TEST_F(TzAdTest, RequestsWhileTheAdvertIsUpAndFromItsClosedHandlerAreSafe) {
    int closed = 0;
    // Requests the next advert while the old one is still raising its closed event, the moment at
    // which replacing it too early would destroy the object in use.
    ad->OnInterstitialClosed.Add(this, [&] {
        ++closed;
        ad->LoadInterstitial();
    });
    ad->LoadInterstitial();
    Seconds(0.3f);
    ad->ShowInterstitial();
    Frames(2);
    // As in a window: no timer closes the page, the plugin is its only owner.
    eng::AdSdk::Reset();
    const eng::InterstitialAd* shown = ad->interstitial.get();
    ASSERT_TRUE(shown->IsShowing());
    // With the page up, both a new request and a second show must leave this same object in place
    // and raise no closed event.
    ad->LoadInterstitial();
    ad->ShowInterstitial();
    EXPECT_EQ(ad->interstitial.get(), shown);
    EXPECT_TRUE(ad->interstitial->IsShowing());
    EXPECT_EQ(closed, 0);

    ad->interstitial->Close(); // the close button
    // The count is already 1 with no frame stepped, so Close raises the event before it returns
    // and the handler's new request has been made.
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(ad->interstitial);
    EXPECT_NE(ad->interstitial.get(), shown) << "the closed advert was replaced by the new request";
    Seconds(0.3f);
    ASSERT_TRUE(ad->HasInterstitial());
    ad->ShowInterstitial();
    Frames(2);
    eng::AdSdk::Reset();
    // Destroying a shown advert raises the closed event too, so the handler runs a second time and
    // its request must again survive and load.
    ad->interstitial->Destroy(); // the plugin going away with the page up
    EXPECT_EQ(closed, 2);
    Seconds(0.3f);
    EXPECT_TRUE(ad->HasInterstitial());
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
    // Attached to the SDK's own video object, to mark when the raw event comes relative to the
    // plugin's reward callback.
    ad->videoAd->OnAdRewarded.Add([&](eng::AdObject&, const eng::AdReward&) {
        sawEventFrame = true;
        order.push_back("sdk event");
    });
    // Stops as soon as both entries are in; 120 frames are 2 s, enough for the one-second video.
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
    // Removes the callback during the SDK's event, after the reward is earned but before it is
    // passed on. The plugin must therefore look up its handlers at the end of the frame, not when
    // the event comes.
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
    // The Facebook adapter may report no reward event. The plugin then gives "FB_Coin" itself,
    // provided a closed handler is attached; if the event does come, its "coins" is the one reward
    // given.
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
        // The handler does nothing; its mere presence is what the last two kinds of row differ in.
        if (r.closedHandler) ad->OnVideoClosed.Add(this, [] {});
        // Shown twice, so that a reward mark left over from the first show would suppress the
        // second reward and fail the row.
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
        // Handlers are keyed by `this`; without the removal they would still be attached when the
        // next row adds its own.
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
    // Both loads wait the same delay, so the failures arrive in the order of the requests.
    EXPECT_EQ(failures, (std::vector<std::string>{"interstitial Network Error", "video No fill"}));
    EXPECT_FALSE(ad->HasVideo());
    // Showing after a failed load must do nothing, not open an empty page.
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
    // One line for each call: the message is repeated, not logged just the first time.
    EXPECT_EQ(lines, 2);
}

TEST_F(TzAdTest, AnEmptyBannerIdLeavesNoBannerView) {
    ad->BannerAdUnitId("");
    // The id is emptied in both places before Init runs again, so that neither can supply one.
    ad->TzAdBannerUnitId.clear();
    ad->Init();
    EXPECT_FALSE(ad->bannerView);
    // With no banner view these three calls must simply return; a crash is what would fail the
    // test.
    ad->LoadBanner();
    ad->ShowBanner();
    ad->HideBanner();
}

TEST_F(TzAdTest, TheLogButtonNeverAttachesAHandlerTwice) {
    TzBackdoor* b = TechMgr::Backdoor();
    b->BuildPanel();
    // Five presses from off end in on. Handlers were attached three times and detached twice, so a
    // detach that missed one would leave a count above 1.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(b->Press("[ TzAd ]", "Enable/Disable Logs"));
    EXPECT_TRUE(ad->LogEnabled());
    EXPECT_EQ(ad->OnVideoRewarded.Count(), 1u);
    EXPECT_EQ(ad->OnBannerFailedToLoad.Count(), 1u);
    // The sixth press switches off again and must leave no log handler behind.
    ASSERT_TRUE(b->Press("[ TzAd ]", "Enable/Disable Logs"));
    EXPECT_EQ(ad->OnVideoRewarded.Count(), 0u);
    EXPECT_EQ(b->Status(), "AdMgr Log Enabled = False");
}

} // namespace
