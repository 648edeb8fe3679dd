#include "Technologies/TzCrashlytics/TzCrashlytics.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzCrashlytics::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzCrashlytics; }

void TzCrashlytics::Init() {
    m_isInit = true;
    LogInfo("[TzCrashlytics] Init");
}



void TzCrashlytics::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzCrashlytics ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzCrashlytics Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

