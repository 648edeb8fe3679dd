#include "Technologies/TzCrossSell/TzCrossSell.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzCrossSell::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzCrossSell; }

void TzCrossSell::Init() {
    m_isInit = true;
    LogInfo("[TzCrossSell] Init");
}

void TzCrossSell::_OnApplicationPause(bool pauseStatus) {
    if (pauseStatus || !m_isInit || !(SwitchedOn())) return;
    LogInfo("[TzCrossSell] resume");
}

void TzCrossSell::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzCrossSell ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzCrossSell Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

