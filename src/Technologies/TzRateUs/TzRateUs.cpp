#include "Technologies/TzRateUs/TzRateUs.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzRateUs::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzRateUs; }

void TzRateUs::Init() {
    m_isInit = true;
    LogInfo("[TzRateUs] Init");
}

void TzRateUs::_OnApplicationPause(bool pauseStatus) {
    if (pauseStatus || !m_isInit || !(SwitchedOn())) return;
    LogInfo("[TzRateUs] resume");
}

void TzRateUs::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzRateUs ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzRateUs Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

