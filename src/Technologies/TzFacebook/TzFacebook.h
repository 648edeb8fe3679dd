#pragma once
// The wrapper of the social-network SDK: under its switch, Init starts the SDK
// with the app id of the settings (none: it stays down) and the locale
// "en_US"; the debug panel has its two logins.
#include "Technologies/BasePlugin.h"

#include <string>

class TzFacebook final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzFacebook";

    std::string m_facebookAppID;
    /// Kept, not used.
    std::string m_appNamespace;

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    void LoginWithReadPermission();
    void LoginWithPublishPermission();
    /// The SDK's completion callback; nothing to do.
    void OnInitComplete() {}

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    bool m_isInit = false;
};
