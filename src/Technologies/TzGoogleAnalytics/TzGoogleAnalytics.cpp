#include "Technologies/TzGoogleAnalytics/TzGoogleAnalytics.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzGoogleAnalytics::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzGoogleAnalytics; }

void TzGoogleAnalytics::Init() {
    m_isInit = true;
    LogInfo("[TzGoogleAnalytics] Init");
}



void TzGoogleAnalytics::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;

    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzGoogleAnalytics Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

