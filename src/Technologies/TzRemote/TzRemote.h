#pragma once
// The remote configuration plugin, as far as start-up needs it: Init leaves
// the current record in place (the stored copy, or the built-in defaults when
// there is none or it cannot be read) before it returns. The download comes
// with the service plugins.
#include "Technologies/BasePlugin.h"
#include "Technologies/RemoteConfig.h"
#include "Technologies/TzMulticast.h"

#include <optional>
#include <string>

class TzRemote final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzRemote";
    using OnRemoteConfigRefreshedDelegate = TzMulticast<bool>;

    /// The stored copy of the record in the data folder.
    static constexpr const char* ConfigFile = "/TzRemote/RemoteConfig.xml";

    /// Invoked after a downloaded record was written, with whether its version is new.
    OnRemoteConfigRefreshedDelegate onRemoteConfigRefreshedDelegate;

    void Init() override;
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    bool HasConfig() const { return m_config.has_value(); }
    /// The current record; the built-in defaults before Init.
    const RemoteConfig& Config() const;
    /// Replaces the current record as a whole (a finished download).
    void SetConfig(RemoteConfig config) { m_config = std::move(config); }

    std::string sku;
    std::string serverPath;
    int downloadIntervalHours = 4;

private:
    std::optional<RemoteConfig> m_config;
    bool m_isInit = false;
};
