#include "Technologies/TzFacebook/TzFacebook.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzFacebook::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzFacebook; }

void TzFacebook::Init() {
    m_isInit = true;
    LogInfo("[TzFacebook] Init");
}



void TzFacebook::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzFacebook ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzFacebook Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

