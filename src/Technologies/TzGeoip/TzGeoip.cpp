#include "Technologies/TzGeoip/TzGeoip.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzGeoip::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzGeoip; }

void TzGeoip::Init() {
    m_isInit = true;
    LogInfo("[TzGeoip] Init");
}



void TzGeoip::DetectCountry(OnCountryDetect callback) {
    if (!SwitchedOn()) LogInfo("[TzGeoip] DetectCountry: plugin disabled");
    else LogInfo("[TzGeoip] DetectCountry: no lookup available");
    if (callback) callback(false, "", 0, "");
}

void TzGeoip::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzGeoip ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzGeoip Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

