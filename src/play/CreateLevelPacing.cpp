// Acts on the interstitial pacing decision at the end of an intro (not on a
// boss level) and of every restart.
#include "play/CreateLevel.h"

#include "Technologies/RemoteConfig.h"
#include "Technologies/TechMgr.h"
#include "Technologies/TzAd/TzAd.h"
#include "Technologies/TzRemote/TzRemote.h"
#include "core/GameScene.h"
#include "levels/Tuner.h"
#include "play/AdPacing.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

void CreateLevel::InterstitialPacing() {
    bool fellBack = false;
    std::span<const int> schedule = AdPacing::Usable(Tuner::interstitialShowLogic, fellBack);
    if (fellBack && !s_scheduleWarned) {
        // A remote schedule that did not parse leaves fewer values than the pacing reads.
        s_scheduleWarned = true;
        eng::Log::Warning("[CreateLevel] interstitial schedule has " + std::to_string(Tuner::interstitialShowLogic.size()) +
                          " values, six are needed; the built-in {4,0,3,60,2,100} is used");
    }
    const double now = eng::Time::time();
    AdPacing::Input in;
    in.attempts = GameScene::oneStageAttempNumber;
    in.elapsed = now - GameScene::StartGameTime;
    in.schedule = schedule;
    if (!AdPacing::Due(in.attempts, in.elapsed, schedule)) return;

    static const RemoteConfig defaults;
    TzRemote* remote = TechMgr::Remote();
    const RemoteConfig& config = remote && remote->HasConfig() ? remote->Config() : defaults;
    TzAd* ad = TechMgr::Ad();
    in.draw = eng::Random::Range(0, 100);
    in.crossCellRate = config.crossCellRate;
    in.crossSellEnabled = config.EnableTzCrossSell;
    in.interstitialLoaded = ad && ad->HasInterstitial();

    switch (AdPacing::Decide(in)) {
    case AdPacing::Action::None: break;
    case AdPacing::Action::CrossPromotion:
        // Counts as this decision's advert whether or not anything showed.
        if (ShowCrossPromotion) ShowCrossPromotion();
        else eng::Log::Info("[CreateLevel] a cross-promotion advert is due; none can be shown in this build");
        break;
    case AdPacing::Action::ShowInterstitial:
        GameScene::StartGameTime = static_cast<float>(now);
        GameScene::oneStageAttempNumber = 0;
        ad->ShowInterstitial();
        break;
    case AdPacing::Action::LoadInterstitial:
        if (ad) ad->LoadInterstitial();
        break;
    }
}

void CreateLevel::OnInterstitialClosed() {
    if (TzAd* ad = TechMgr::Ad()) ad->LoadInterstitial();
}
