#include "Technologies/TzPromotion/TzPromotion.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzPromotion::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzPromotion; }

void TzPromotion::Init() {
    m_isInit = true;
    LogInfo("[TzPromotion] Init");
}



void TzPromotion::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzPromotion ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzPromotion Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

