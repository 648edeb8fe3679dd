#pragma once
// The wrapper of the crash-report package: under its switch, Init places the
// package's settings object under the plugin's object, gives its children
// their start-up components and starts the package.
#include "Technologies/BasePlugin.h"

class TzCrashlytics final : public BasePlugin {
public:
    static constexpr const char* ClassName = "TzCrashlytics";

    void Init() override;
    void _RegisterBackdoor() override;
    const char* PluginName() const override { return ClassName; }

    /// The switches this plugin works under.
    static bool SwitchedOn();
    bool IsInit() const { return m_isInit; }

private:
    bool m_isInit = false;
};
