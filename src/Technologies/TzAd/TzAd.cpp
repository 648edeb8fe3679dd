#include "Technologies/TzAd/TzAd.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "Technologies/TzPlatform.h"


bool TzAd::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzAd(); }

TzAd::TzAd() {
    if (TzPlatform::IsIOS) {
        bannerUnitId = TzKey::TzAdIOSAdmobBannerID;
        interstitialUnitId = TzKey::TzAdIOSAdmobInterstitialID;
        videoUnitId = TzKey::TzAdIOSAdmobVideoID;
    } else {
        bannerUnitId = TzKey::TzAdAndroidAdmobBannerID;
        interstitialUnitId = TzKey::TzAdAndroidAdmobInterstitialID;
        videoUnitId = TzKey::TzAdAndroidAdmobVideoID;
    }
}

void TzAd::Init() {
    m_isInit = true;
    LogInfo("[TzAd] Init");
}



void TzAd::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzAd ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzAd Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

