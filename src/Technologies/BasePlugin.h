#pragma once
// The base of every service plugin: a behaviour on its own scene object
// ("~" + class name, a child of the host's object), with a core flag, a log
// switch and the four operations the host drives. The host calls
// _OnApplicationPause on every plugin, initialised or not; each plugin ignores
// it when it is switched off or was never initialised.
#include "platform/scene/Component.h"

#include <string>
#include <string_view>

class BasePlugin : public eng::Behaviour {
public:
    /// Set by the host: a core plugin is initialised whatever the switches say.
    bool IsCorePlugin = false;

    /// The plugin's own start-up; the host calls it at most once.
    virtual void Init() = 0;
    virtual bool LogEnabled() const { return m_logEnabled; }
    virtual void LogEnabled(bool value) { m_logEnabled = value; }
    /// true when the app goes to the background, false when it comes back.
    virtual void _OnApplicationPause(bool pauseStatus) { (void)pauseStatus; }
    /// Adds the plugin's debug-panel section (from the panel's first build only).
    virtual void _RegisterBackdoor() {}

    /// The class name without namespace ("TzCloudData").
    virtual const char* PluginName() const = 0;

protected:
    /// An informational line, printed only while the log switch is on.
    void LogInfo(std::string_view text) const;

    bool m_logEnabled = false;
};
