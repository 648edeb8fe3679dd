#include "Technologies/TzRemote/TzRemote.h"

#include "Technologies/TechMgr.h"
#include "Technologies/TzBackdoor/TzBackdoor.h"
#include "Technologies/TzKey.h"
#include "platform/Log.h"
#include "platform/storage/Files.h"

const RemoteConfig& TzRemote::Config() const {
    static const RemoteConfig s_defaults;
    return m_config ? *m_config : s_defaults;
}

void TzRemote::Init() {
    sku = TzKey::TzRemoteSku;
    serverPath = TzKey::TzRemoteServerPath;
    m_config.reset();
    if (!eng::Files::PersistentDataPath().empty() && eng::Files::FileExists(ConfigFile)) {
        if (std::optional<std::string> text = eng::Files::ReadText(ConfigFile)) {
            try {
                m_config = ModelFromXmlText<RemoteConfig>(*text);
            } catch (const std::exception& e) {
                eng::Log::Warning(std::string("[TzRemote] stored remote configuration unreadable, using the built-in "
                                              "defaults: ") + e.what());
            }
        }
    }
    if (!m_config) m_config = RemoteConfig();
    downloadIntervalHours = TzKey::IsDevMode ? 0 : m_config->TzRemoteConfigRefreshRateInHours;
    m_isInit = true;
    LogInfo("[TzRemote] Init: ConfigSource=" + m_config->ConfigSource +
            " ConfigVersion=" + std::to_string(m_config->ConfigVersion));
}

void TzRemote::_OnApplicationPause(bool pauseStatus) {
    if (pauseStatus || !m_isInit) return;
    // The refresh test of a resume belongs to the download.
}

void TzRemote::_RegisterBackdoor() {
    TzBackdoor* b = TechMgr::Backdoor();
    if (!b) return;
    b->AddTitle("[ TzRemoteConfig ]");
    b->AddButton("Enable/Disable Logs", [this, b] {
        LogEnabled(!LogEnabled());
        b->SetStatus(std::string("RemoteConfig Log Enabled = ") + (LogEnabled() ? "True" : "False"));
    });
}
