/*
 * Drives banner, interstitial and rewarded video adverts and turns the SDK's events into the
 * plugin's own callbacks. The plugin creates its banner and interstitial itself, while the video
 * is one shared object that it only borrows. Load calls send a request; events come back through
 * Attach() to the handlers, which compare the sender with the current objects to choose a
 * callback. Rewards take a longer path: every shown video has a number, and DeliverReward() pays
 * at most once for each. The debug panel's buttons at the end call the same methods and can swap
 * the ad unit ids.
 */
#include "Technologies/TzAd/TzAd.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzPlatform.h"
#include "platform/Log.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/storage/Settings.h"

#include <sstream>

namespace {

// The switch has no default case, so a compiler can warn when a new position is not handled. A
// value outside the enum falls through to Bottom.
eng::AdPosition ToAdPosition(TzAdPosition p) {
    switch (p) {
    case TzAdPosition::Top: return eng::AdPosition::Top;
    case TzAdPosition::Bottom: return eng::AdPosition::Bottom;
    case TzAdPosition::TopLeft: return eng::AdPosition::TopLeft;
    case TzAdPosition::TopRight: return eng::AdPosition::TopRight;
    case TzAdPosition::BottomLeft: return eng::AdPosition::BottomLeft;
    case TzAdPosition::BottomRight: return eng::AdPosition::BottomRight;
    case TzAdPosition::Center: return eng::AdPosition::Center;
    }
    return eng::AdPosition::Bottom;
}

// Gives the text for the log line. It has to be extended together with ToAdPosition(), including
// the same fallback, or the log would name another place than the one used.
const char* PositionName(TzAdPosition p) {
    switch (p) {
    case TzAdPosition::Top: return "Top";
    case TzAdPosition::Bottom: return "Bottom";
    case TzAdPosition::TopLeft: return "TopLeft";
    case TzAdPosition::TopRight: return "TopRight";
    case TzAdPosition::BottomLeft: return "BottomLeft";
    case TzAdPosition::BottomRight: return "BottomRight";
    case TzAdPosition::Center: return "Center";
    }
    return "Bottom";
}

} // namespace

// Reads the switches afresh at each call, so the methods that ask it follow a later change of
// TzKey.
bool TzAd::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzAd(); }

// m_alive is a token that holds a pointer to this plugin. Event handlers keep only weak references
// to it, so they can tell whether the plugin still exists. The ids are copied from TzKey once,
// here.
TzAd::TzAd() : m_alive(std::make_shared<TzAd*>(this)) {
    if (TzPlatform::IsIOS) {
        TzAdBannerUnitId = TzKey::TzAdIOSAdmobBannerID;
        TzAdInterstitialUnitId = TzKey::TzAdIOSAdmobInterstitialID;
        TzAdVideoUnitId = TzKey::TzAdIOSAdmobVideoID;
    } else {
        TzAdBannerUnitId = TzKey::TzAdAndroidAdmobBannerID;
        TzAdInterstitialUnitId = TzKey::TzAdAndroidAdmobInterstitialID;
        TzAdVideoUnitId = TzKey::TzAdAndroidAdmobVideoID;
    }
}

TzAd::~TzAd() {
    // The shared video outlives the plugin: its handlers must find nobody.
    m_alive.reset();
    // Comes after the token is gone, so an event raised while an advert is being destroyed no
    // longer reaches the half-destroyed plugin.
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
}

// The id in use starts empty and is taken from the TzKey copy on first use. An id chosen in the
// debug panel stays in force because it is not empty; the other two formats work the same way.
const std::string& TzAd::BannerAdUnitId() {
    if (bannerAdUnitId.empty()) bannerAdUnitId = TzAdBannerUnitId;
    return bannerAdUnitId;
}
const std::string& TzAd::InterstitialAdUnitId() {
    if (interstitialAdUnitId.empty()) interstitialAdUnitId = TzAdInterstitialUnitId;
    return interstitialAdUnitId;
}
const std::string& TzAd::VideoAdUnitId() {
    if (videoAdUnitId.empty()) videoAdUnitId = TzAdVideoUnitId;
    return videoAdUnitId;
}

// Can run more than once: the debug panel calls it again after changing the banner id, which
// rebuilds the banner and sets the rating text back to "MA". In the editor, or with adverts
// switched off, it leaves everything as it was, so there is no banner.
void TzAd::Init() {
    if (!SwitchedOn() || TzPlatform::IsEditor) return;
    // With a mediation key the host starts the mediation SDK; this plugin starts nothing of it.
    if (TzKey::TzAdMediationSDKKey().empty()) eng::AdSdk::InitializeMediationAdapters();
    BannerInit();
    // Setting this after BannerInit() is early enough, because the rating is only read when a load
    // call builds its request.
    max_ad_content_ratingString = "MA";
    m_isInit = true;
    LogInfo("[TzAd] Init");
}

// Id, size and position are given when the banner is created, so a change of id needs a new
// object. With an empty id bannerView stays null, and loading, showing and hiding then do nothing.
void TzAd::BannerInit() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    if (BannerAdUnitId().empty()) return;
    bannerView = eng::BannerView::Create(eng::BannerViewDef{
        .adUnitId = BannerAdUnitId(),
        .size = TzKey::TzAdEnabledSmartBanner ? eng::AdSize::SmartBanner : eng::AdSize::Banner,
        .position = ToAdPosition(TzKey::TzAdBannerPosition),
    });
    Attach(*bannerView);
    // The banner starts hidden, so that a finished load does not bring it up before ShowBanner()
    // is called.
    bannerView->Hide();
}

// Builds a new request for each load, so a rating changed in between applies from the next load
// on.
eng::AdRequest TzAd::BuildRequest() const {
    eng::AdRequest r;
    r.AddExtra(RatingExtraKey, max_ad_content_ratingString);
    return r;
}

// Connects one advert object to the five common handlers. It must be called once per object, since
// a second call would add the handlers again.
void TzAd::Attach(eng::AdObject& ad) {
    std::weak_ptr<TzAd*> alive = m_alive;
    // Wraps a handler so that it runs only while the token exists. Locking keeps the token alive
    // during the call, not the plugin: the token is just a pointer. The arguments are passed on by
    // reference, so the handler sees the real sender and can compare its address.
    auto with = [alive](auto fn) {
        return [alive, fn](auto&... args) {
            if (auto p = alive.lock()) fn(**p, args...);
        };
    };
    ad.OnAdLoaded.Add(with([](TzAd& t, eng::AdObject& s) { t._OnAdLoaded(s); }));
    ad.OnAdFailedToLoad.Add(
        with([](TzAd& t, eng::AdObject& s, const std::string& m) { t._OnAdFailedToLoad(s, m); }));
    ad.OnAdOpening.Add(with([](TzAd& t, eng::AdObject& s) { t._OnAdOpening(s); }));
    ad.OnAdClosed.Add(with([](TzAd& t, eng::AdObject& s) { t._OnAdClosed(s); }));
    ad.OnAdLeavingApplication.Add(with([](TzAd& t, eng::AdObject& s) { t._OnAdLeavingApplication(s); }));
}

// Reuses the existing banner object; only the request is new.
void TzAd::LoadBanner() {
    if (!SwitchedOn() || !bannerView) return;
    request = BuildRequest();
    bannerView->LoadAd(request);
}

void TzAd::ShowBanner() {
    if (SwitchedOn() && bannerView) bannerView->Show();
}

void TzAd::HideBanner() {
    if (SwitchedOn() && bannerView) bannerView->Hide();
}

// Starts a fresh load unless an advert is showing or still loading. One that is loaded but not yet
// shown is thrown away and fetched again, so callers who want to keep it should ask
// HasInterstitial() first.
void TzAd::LoadInterstitial() {
    if (!SwitchedOn()) return;
    // The advert on screen, or the one on its way, is the one to wait for:
    // replacing it would pull the page from under the player.
    if (interstitial && (interstitial->IsShowing() || interstitial->IsLoading())) {
        eng::Log::Info(std::string("[TzAd] LoadInterstitial: an interstitial is ") +
                       (interstitial->IsShowing() ? "on screen" : "loading") + "; nothing to do");
        return;
    }
    // Out of the field first: whatever the old one still raises matches nothing.
    if (std::shared_ptr<eng::InterstitialAd> old = std::move(interstitial)) old->Destroy();
    // The old advert is already gone here, so with an empty id the plugin is left without an
    // interstitial.
    if (InterstitialAdUnitId().empty()) return;
    interstitial = eng::InterstitialAd::Create(InterstitialAdUnitId());
    // The handlers go on before the load starts, so that a result raised during LoadAd() is not
    // missed.
    Attach(*interstitial);
    request = BuildRequest();
    interstitial->LoadAd(request);
}

bool TzAd::HasInterstitial() const { return interstitial && interstitial->IsLoaded(); }

// Does nothing when no advert is ready; it neither waits nor starts a load.
void TzAd::ShowInterstitial() {
    if (SwitchedOn() && HasInterstitial()) interstitial->Show();
}

void TzAd::LoadVideo() {
    request = BuildRequest();
    // The video object is shared and stays the same, so it is fetched and connected on the first
    // load only. Doing this at every load would pile up handlers and repeat each callback.
    if (!videoAd) {
        videoAd = &eng::RewardBasedVideoAd::Instance();
        Attach(*videoAd);
        std::weak_ptr<TzAd*> alive = m_alive;
        // The reward event belongs to the video alone and is not among those Attach() connects, so
        // it gets its own handler with the same check for a living plugin.
        videoAd->OnAdRewarded.Add([alive](eng::AdObject& s, const eng::AdReward& r) {
            if (auto p = alive.lock()) (*p)->_OnAdRewarded(s, r);
        });
    }
    // The id goes along with every load, so a changed id takes effect with the next LoadVideo()
    // and no new object is needed.
    videoAd->LoadAd(request, VideoAdUnitId());
}

// The pointer is null until LoadVideo() has run once.
bool TzAd::HasVideo() const {
    if (!videoAd) {
        eng::Log::Info("Video = null");
        return false;
    }
    return videoAd->IsLoaded();
}

void TzAd::ShowVideo() {
    if (!videoAd || !videoAd->IsLoaded()) return;
    // Counted before Show(), so that an event raised during the call already carries the new
    // number. The first video shown is 1; 0 is kept for "none shown yet".
    ++m_videoShow;
    videoAd->Show();
}

// Each handler tests every format on its own: a match does not stop the later tests.
void TzAd::_OnAdLoaded(eng::AdObject& sender) {
    // The sender is recognised by its address. An interstitial that has been replaced matches
    // nothing, and a format that does not exist is null and cannot match either. The callback is
    // tested first because it may have no listeners.
    if (&sender == bannerView.get() && OnBannerLoaded) OnBannerLoaded.Invoke();
    if (&sender == interstitial.get() && OnInterstitialLoaded) OnInterstitialLoaded.Invoke();
    if (&sender == videoAd && OnVideoLoaded) OnVideoLoaded.Invoke();
}

void TzAd::_OnAdFailedToLoad(eng::AdObject& sender, const std::string& message) {
    if (&sender == bannerView.get() && OnBannerFailedToLoad) OnBannerFailedToLoad.Invoke(message);
    if (&sender == interstitial.get() && OnInterstitialFailedToLoad) OnInterstitialFailedToLoad.Invoke(message);
    if (&sender == videoAd && OnVideoFailedToLoad) OnVideoFailedToLoad.Invoke(message);
}

void TzAd::_OnAdOpening(eng::AdObject& sender) {
    if (&sender == bannerView.get() && OnBannerOpening) OnBannerOpening.Invoke();
    if (&sender == interstitial.get() && OnInterstitialOpening) OnInterstitialOpening.Invoke();
    if (&sender == videoAd && OnVideoOpening) OnVideoOpening.Invoke();
}

void TzAd::_OnAdClosed(eng::AdObject& sender) {
    if (&sender == bannerView.get() && OnBannerClosed) OnBannerClosed.Invoke();
    if (&sender == interstitial.get() && OnInterstitialClosed) OnInterstitialClosed.Invoke();
    if (&sender == videoAd && OnVideoClosed) {
        // The audience network's adapter raises no reward of its own: closing its video is the reward.
        if (videoAd->MediationAdapterClassName().find(AudienceNetworkAdapterClassName) != std::string::npos)
            DeliverReward("FB_Coin", 1, m_videoShow, "on close");
        // Comes after the reward, so a listener that reacts to the closing finds the reward
        // already delivered.
        OnVideoClosed.Invoke();
    }
}

void TzAd::_OnAdLeavingApplication(eng::AdObject& sender) {
    if (&sender == bannerView.get() && OnBannerLeavingApplication) OnBannerLeavingApplication.Invoke();
    if (&sender == interstitial.get() && OnInterstitialLeavingApplication) OnInterstitialLeavingApplication.Invoke();
    if (&sender == videoAd && OnVideoLeavingApplication) OnVideoLeavingApplication.Invoke();
}

// Without a listener the reward ends here, and no routine is started.
void TzAd::_OnAdRewarded(eng::AdObject& sender, const eng::AdReward& reward) {
    if (&sender != videoAd || !OnVideoRewarded) return;
    // The number of the show is taken now and travels with the routine. If another video were
    // shown before the frame ends, the reward would still count for the one that earned it.
    StartRoutine("WaitAFrameOnVideoRewarded", WaitAFrameOnVideoRewarded(reward.type, reward.amount, m_videoShow));
}

// The game's reward handler (a revive) runs outside the SDK's event.
eng::Routine TzAd::WaitAFrameOnVideoRewarded(std::string type, double amount, int show) {
    // The routine goes on after the SDK's event has returned, when the reward object may be gone;
    // that is why type and amount are parameters by value.
    co_await eng::EndOfFrame();
    DeliverReward(type, amount, show, "at the end of the frame");
}

// Both reward paths meet here. If video 1 pays on closing, m_rewardedShow becomes 1, and a reward
// event for the same show that arrives at the end of the frame is dropped; video 2 has a new
// number and pays again. Without a listener it returns before marking the show, so the show does
// not count as rewarded.
void TzAd::DeliverReward(const std::string& type, double amount, int show, const char* how) {
    if (!OnVideoRewarded) return;
    if (show == 0 || show == m_rewardedShow) {
        eng::Log::Warning(std::string("[TzAd] reward dropped (") + how + "): " +
                          (show == 0 ? "no video was shown" : "this shown video has already rewarded"));
        return;
    }
    // Marked before the listener runs, so a second delivery for the same show from inside the
    // listener is turned away.
    m_rewardedShow = show;
    OnVideoRewarded.Invoke(type, amount);
}

// The sixteen logging handlers of the debug section, one per callback, keyed
// by the plugin's owner token so that flipping the log switch never attaches
// one twice.
void TzAd::_RemoveCallback() {
    // The address of a member serves as the key. It is unique to this plugin and differs from
    // `this`, so listeners registered under another key stay attached. _AddCallback() must use the
    // same one.
    const void* key = &m_isInit;
    // Twelve callbacks take no argument, three take a message and one takes the reward. They have
    // different types, hence two loops and a single call.
    for (TzAdDelegate* d : {&OnBannerLoaded, &OnBannerOpening, &OnBannerClosed, &OnBannerLeavingApplication,
                            &OnInterstitialLoaded, &OnInterstitialOpening, &OnInterstitialClosed,
                            &OnInterstitialLeavingApplication, &OnVideoLoaded, &OnVideoOpening, &OnVideoClosed,
                            &OnVideoLeavingApplication})
        d->Remove(key);
    for (TzAdDelegateFail* d : {&OnBannerFailedToLoad, &OnInterstitialFailedToLoad, &OnVideoFailedToLoad})
        d->Remove(key);
    OnVideoRewarded.Remove(key);
}

void TzAd::_AddCallback() {
    const void* key = &m_isInit;
    auto line = [](std::string text) { eng::Log::Info(text); };
    // These three ask for the id when an event is logged, not when the handler is attached. After
    // a switch in the debug panel the lines show the new id, even for an advert loaded under the
    // old one.
    auto banner = [this] { return " (" + BannerAdUnitId() + ")"; };
    auto inter = [this] { return " (" + InterstitialAdUnitId() + ")"; };
    auto video = [this] { return " (" + VideoAdUnitId() + ")"; };
    // The handlers copy `line` and the id function they use, since both are local to this method
    // and the handlers live on.
    OnBannerLoaded.Add(key, [=] { line("[TzAd] OnBannerLoadedBackdoor" + banner()); });
    OnBannerFailedToLoad.Add(key, [=](std::string m) { line("[TzAd] OnBannerFailedToLoadBackdoor:" + m + banner()); });
    OnBannerOpening.Add(key, [=] { line("[TzAd] OnBannerOpeningBackdoor" + banner()); });
    OnBannerClosed.Add(key, [=] { line("[TzAd] OnBannerClosedBackdoor" + banner()); });
    OnBannerLeavingApplication.Add(key, [=] { line("[TzAd] OnBannerLeavingApplicationBackdoor" + banner()); });
    OnInterstitialLoaded.Add(key, [=] { line("[TzAd] _OnInterstitialLoadedBackdoor" + inter()); });
    OnInterstitialFailedToLoad.Add(
        key, [=](std::string m) { line("[TzAd] _OnInterstitialFailedToLoadBackdoor:" + m + inter()); });
    OnInterstitialOpening.Add(key, [=] { line("[TzAd] _OnInterstitialOpeningBackdoor" + inter()); });
    OnInterstitialClosed.Add(key, [=] { line("[TzAd] _OnInterstitialClosedBackdoor" + inter()); });
    OnInterstitialLeavingApplication.Add(
        key, [=] { line("[TzAd] _OnInterstitialLeavingApplicationBackdoor" + inter()); });
    OnVideoLoaded.Add(key, [=] { line("[TzAd] _OnVideoLoadedBackdoor" + video()); });
    OnVideoFailedToLoad.Add(key, [=](std::string m) { line("[TzAd] _OnVideoFailedToLoadBackdoor:" + m + video()); });
    OnVideoOpening.Add(key, [=] { line("[TzAd] _OnVideoOpeningBackdoor" + video()); });
    OnVideoClosed.Add(key, [=] { line("[TzAd] _OnVideoClosedBackdoor" + video()); });
    OnVideoLeavingApplication.Add(key, [=] { line("[TzAd] _OnVideoLeavingApplicationBackdoor" + video()); });
    OnVideoRewarded.Add(key, [=](std::string type, double amount) {
        // A stream writes a whole amount without decimals: 1.0 appears as "1", where
        // std::to_string would give "1.000000".
        std::ostringstream a;
        a << amount;
        line("[TzAd] _OnVideoRewardedBackdoor: " + a.str() + " " + type + video());
    });
}

namespace {

enum class Format { Banner, Interstitial, Video };

// One debug button that switches a format to another ad unit id. The format decides which id is
// replaced and whether the banner must be rebuilt.
struct TestUnit {
    const char* label;
    Format format;
    const char* setting; ///< "ads.testUnits.<name>.ios" / ".android" override the ids
    const char* ios;
    const char* android;
};

// Placeholder ids in each network's published form; the real ones are settings.
const TestUnit kTestUnits[] = {
    {"Banner Use Test ID", Format::Banner, "sdkBanner", "ca-app-pub-0000000000000000/9000000001",
     "ca-app-pub-0000000000000000/9100000001"},
    {"Interstitial Use Test ID", Format::Interstitial, "sdkInterstitial", "ca-app-pub-0000000000000000/9000000002",
     "ca-app-pub-0000000000000000/9100000002"},
    {"Video Use Test ID", Format::Video, "sdkVideo", "ca-app-pub-0000000000000000/9000000003",
     "ca-app-pub-0000000000000000/9100000003"},
    {"Banner Use FAN ID", Format::Banner, "fanBanner", "ca-app-pub-0000000000000000/9200000001",
     "ca-app-pub-0000000000000000/9300000001"},
    {"Interstitial Use FAN ID", Format::Interstitial, "fanInterstitial", "ca-app-pub-0000000000000000/9200000002",
     "ca-app-pub-0000000000000000/9300000002"},
    {"Video Use FAN ID", Format::Video, "fanVideo", "ca-app-pub-0000000000000000/9200000003",
     "ca-app-pub-0000000000000000/9300000003"},
    {"Video Use FAN ID 2", Format::Video, "fanVideo2", "ca-app-pub-0000000000000000/9400000003",
     "ca-app-pub-0000000000000000/9400000003"},
    {"Banner Use Mediation ID", Format::Banner, "mediationBanner", "ca-app-pub-0000000000000000/9500000001",
     "ca-app-pub-0000000000000000/9600000001"},
    {"Interstitial Use Mediation ID", Format::Interstitial, "mediationInterstitial",
     "ca-app-pub-0000000000000000/9500000002", "ca-app-pub-0000000000000000/9600000002"},
    {"Video Use Mediation ID", Format::Video, "mediationVideo", "ca-app-pub-0000000000000000/9500000003",
     "ca-app-pub-0000000000000000/9600000003"},
    {"Interstitial Use Tz ID", Format::Interstitial, "tzInterstitial", "ca-app-pub-0000000000000000/9700000002",
     "ca-app-pub-0000000000000000/9800000002"},
    {"Video Use Tz ID", Format::Video, "tzVideo", "ca-app-pub-0000000000000000/9700000003",
     "ca-app-pub-0000000000000000/9800000003"},
};

} // namespace

// Adds this plugin's section to the debug panel; the host calls it when the panel is first built.
// With adverts switched off there is no section at all.
void TzAd::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    auto answer = [](bool v) { return std::string(v ? "True" : "False"); };
    auto bannerLine = [this] {
        eng::Log::Info("[TzAd] BannerInit AdUnitId:" + BannerAdUnitId() +
                       " Position:" + PositionName(TzKey::TzAdBannerPosition));
    };
    // The buttons are counted so that spacers fall between groups: 1 for the log, 4 ratings make
    // 5, 3 banner buttons make 8, 3 for interstitials 11, 3 for video 14, the banner's own id 15,
    // the 12 table rows 27 and the last two 29. A button or table row added in the middle shifts
    // every later number.
    int buttons = 0;
    // A spacer follows buttons 1, 5, 8, 11, 14, 15, 18, 22, 25 and 27, and the last one.
    auto add = [&](const std::string& label, TzBackdoor::OnClickEvent fn) {
        b->AddButton(label, std::move(fn));
        ++buttons;
        for (int n : {1, 5, 8, 11, 14, 15, 18, 22, 25, 27, 29})
            if (buttons == n) b->AddSpacing();
    };

    b->AddTitle("[ TzAd ]");
    // The click functions run long after this method has returned, so they capture by value; only
    // `add` itself captures by reference, because it is used here and then dropped.
    add("Enable/Disable Logs", [this, b, answer] {
        LogEnabled(!LogEnabled());
        b->SetStatus("AdMgr Log Enabled = " + answer(LogEnabled()));
        // Removing comes first in both directions: switching off stops there, and switching on
        // adds one fresh set.
        _RemoveCallback();
        if (LogEnabled()) _AddCallback();
    });
    // The function keeps only the pointer, which is enough because string literals last as long as
    // the program.
    for (const char* rating : {"G", "PG", "T", "MA"})
        add(std::string("Set Rating ") + rating, [this, rating] { SetAdsContentRating(rating); });
    add("Load Banner", [this] { LoadBanner(); });
    add("Show Banner", [this] { ShowBanner(); });
    add("Hide Banner", [this] { HideBanner(); });
    add("Has Interstitial", [this, b, answer] {
        bool has = HasInterstitial();
        b->SetStatus("HasInterstitial " + answer(has));
        eng::Log::Info("[TzAd] Has Interstitial:" + answer(has));
    });
    add("Load Interstitial", [this] { LoadInterstitial(); });
    add("Show Interstitial", [this] { ShowInterstitial(); });
    add("Has Video", [this, b, answer] {
        bool has = HasVideo();
        b->SetStatus("Has Video " + answer(has));
        eng::Log::Info("[TzAd] Has Video:" + answer(has));
    });
    add("Load Video", [this] { LoadVideo(); });
    add("Show Video", [this] { ShowVideo(); });
    // The order matters: the id is set first, then Init() builds a new banner with it. The new
    // banner is empty and hidden, so it still has to be loaded and shown.
    add("Banner Use Tzkey ID", [this, b, bannerLine] {
        BannerAdUnitId(TzAdBannerUnitId);
        bannerLine();
        Init();
        b->SetStatus("Banner Use Tzkey ID");
    });
    for (const TestUnit& u : kTestUnits) {
        // The row is captured by reference, which holds because the table is static and outlives
        // the buttons.
        add(u.label, [this, b, bannerLine, &u] {
            const eng::Settings& s = eng::Settings::Current();
            // For the row "fanVideo2" on Android the key is "ads.testUnits.fanVideo2.android". The
            // settings are read at each click, and the id in the table is used when the key has no
            // value.
            std::string key = std::string("ads.testUnits.") + u.setting + (TzPlatform::IsIOS ? ".ios" : ".android");
            std::string id = s.GetString(key, TzPlatform::IsIOS ? u.ios : u.android);
            // Only the banner is rebuilt at once, since its id is fixed when it is created.
            // Interstitial and video read their id when loading, so for them the change shows with
            // the next load.
            switch (u.format) {
            case Format::Banner:
                BannerAdUnitId(id);
                bannerLine();
                Init();
                break;
            case Format::Interstitial:
                InterstitialAdUnitId(id);
                eng::Log::Info("[TzAd] Interstitial AdUnitId:" + InterstitialAdUnitId());
                break;
            case Format::Video:
                VideoAdUnitId(id);
                eng::Log::Info("[TzAd] Video AdUnitId:" + VideoAdUnitId());
                break;
            }
            b->SetStatus(u.label);
        });
    }
    // Goes back to the id from TzKey. While an interstitial is loading or on screen,
    // LoadInterstitial() does nothing, so the id is first used by a load after that.
    add("Interstitial Use Tzkey ID", [this, b] {
        InterstitialAdUnitId(TzAdInterstitialUnitId);
        eng::Log::Info("[TzAd] Interstitial AdUnitId:" + InterstitialAdUnitId());
        b->SetStatus("Interstitial Use Tzkey ID");
    });
    // Changes only the id; a video that is already loaded stays until the next LoadVideo().
    add("Vidoe Use Tzkey ID", [this, b] {
        VideoAdUnitId(TzAdVideoUnitId);
        eng::Log::Info("[TzAd] Video AdUnitId:" + VideoAdUnitId());
        b->SetStatus("Video Use Tzkey ID");
    });
}
