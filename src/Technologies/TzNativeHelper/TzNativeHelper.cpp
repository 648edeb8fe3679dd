#include "Technologies/TzNativeHelper/TzNativeHelper.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"

void TzNativeHelper::Init() {
    m_isInit = true;
    LogInfo("[TzNativeHelper] Init");
}

void TzNativeHelper::_OnApplicationPause(bool pauseStatus) {
    if (!m_isInit || pauseStatus || !storeOpened) return;
    storeOpened = false;
    if (onAppStoreClosed) onAppStoreClosed();
}

void TzNativeHelper::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ TzNativeHelper ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("NativeHelper Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}
