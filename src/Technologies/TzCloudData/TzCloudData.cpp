#include "Technologies/TzCloudData/TzCloudData.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"

namespace NTzCloudData {
bool TzCloudData::SwitchedOn() { return TzKey::EnableAllTech && TzKey::EnableTzCloudData; }

void TzCloudData::Init() {
    m_isInit = true;
    LogInfo("[TzCloudData] Init");
}



void TzCloudData::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b || !SwitchedOn()) return;
    b->AddTitle("[ TzCloudData ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("TzCloudData Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}
} // namespace NTzCloudData
