#include "Technologies/TzTuner/TzTuner.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"


bool TzTuner::SwitchedOn() { return TzKey::EnableTzTuner; }

void TzTuner::Init() {
    m_isInit = true;
    LogInfo("[TzTuner] Init");
}



void TzTuner::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzTuner ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzTuner Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}

