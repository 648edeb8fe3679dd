#pragma once
// The remote configuration plugin. Init makes the stored copy current (or the
// built-in defaults when there is none or it cannot be read) before it
// returns; when the copy is due for refresh it downloads the live
// configuration, keeps the server's reply byte for byte as the new copy,
// makes it current and tells the subscribers whether the version is new.
// One download at a time: one asked for meanwhile is dropped, not queued.
//
// A reply counts only when it is a whole, valid configuration document: an
// HTTP error status, a transport error, an "Error:" text, bad XML or a value
// of the wrong type leave the current record, the file and its time as they
// were. A reply with values past their limits (RemoteConfig::Limit) is held
// to them, with a warning, and otherwise handled as any good reply: stored as
// received and told. A file dated in the future counts as due.
#include "Technologies/BasePlugin.h"
#include "Technologies/RemoteConfig.h"
#include "Technologies/TzMulticast.h"
#include "platform/anim/Routine.h"

#include <optional>
#include <string>

class TzRemote final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzRemote";
    using OnRemoteConfigRefreshedDelegate = TzMulticast<bool>;

    static constexpr const char* ConfigSourceLocal = "local";
    static constexpr const char* ConfigSourceStaging = "staging";
    static constexpr const char* ConfigSourceLive = "live";
    /// The plugin's folder and its stored copy, in the data folder.
    static constexpr const char* ConfigFolder = "/TzRemote";
    static constexpr const char* ConfigFile = "/TzRemote/RemoteConfig.xml";

    std::string RemoteConfigKeyPrefix = "cc_";

    /// Invoked after a downloaded record was written, with whether its version is new.
    OnRemoteConfigRefreshedDelegate onRemoteConfigRefreshedDelegate;

    /// Loads the stored copy or the defaults, takes the refresh interval and
    /// starts a live download when due.
    void Init() override;
    /// On resume (not in the editor): a live download when due.
    void _OnApplicationPause(bool pauseStatus) override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    bool HasConfig() const { return m_config.has_value(); }
    /// The current record; the built-in defaults before Init.
    const RemoteConfig& Config() const;
    /// Replaces the current record as a whole.
    void SetConfig(RemoteConfig config) { m_config = std::move(config); }

    /// Starts the live download when the switches allow and the stored copy is
    /// due; true when it was started (also when it then finds one in flight).
    bool DownloadLiveConfigIfNeeded();
    /// Whether the stored copy is due for refresh now (missing, old enough,
    /// or dated in the future).
    bool IsDownloadDue() const;

    /// The download routine for ConfigSourceLive or ConfigSourceStaging.
    eng::Routine DownloadAndLoadConfig(std::string environment);

    const std::string& Key() const { return m_key; }
    const std::string& ServerApiPath() const { return m_serverApiPath; }
    bool InitCompleted() const { return m_initCompleted; }
    int DownloadConfigOnlyAfterXHours() const { return m_downloadConfigOnlyAfterXHours; }
    bool IsDownloading() const { return m_isDownloading; }

private:
    /// The record of an XML text, held to its limits (one warning when it had
    /// to be); none with `error` filled when it does not read whole.
    static std::optional<RemoteConfig> DeserializeXmlToObject(const std::optional<std::string>& text,
                                                              std::string* error = nullptr);
    RemoteConfig LoadLocalOrDefaults();
    void LoadLocal();
    eng::Routine DownloadFromPanel(std::string environment);

    std::optional<RemoteConfig> m_config;
    std::string m_key;
    std::string m_serverApiPath;
    bool m_initCompleted = false;
    int m_downloadConfigOnlyAfterXHours = 4;
    bool m_isDownloading = false;
};
